#pragma once
// PolicyRegistry: every policy the bot knows, registered by the file that defines it. A new level
// family's policy is one .cpp file in src/app/bot/policies/ ending with
//
//   BOT_SCENE_POLICY(CrowdRunnerPolicy, "crowd_friends", "weighing");
//
// and a window policy (a popup that may come up over any scene) one file ending with
//
//   BOT_WINDOW_POLICY(RateUsPolicy, 30);   // lower orders look first
//
// The bot's library is linked whole, so these registrations are kept.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/bot/Policy.h"

namespace bot {

struct ScenePolicyEntry {
  std::string name;                 // the policy's class name
  std::vector<std::string> scenes;  // the scene names it plays
  std::function<std::unique_ptr<Policy>()> make;
};

struct WindowPolicyEntry {
  std::string name;
  int order = 0;
  std::function<std::unique_ptr<WindowPolicy>()> make;
};

class PolicyRegistry {
 public:
  // A scene may have one policy only; a second registration for it is a programming fault and
  // throws std::logic_error at start-up.
  static bool AddScene(ScenePolicyEntry entry);
  static bool AddWindow(WindowPolicyEntry entry);

  // The policy that plays the scene; null when none does.
  static const ScenePolicyEntry* ForScene(std::string_view scene);
  // Window policies in their order (equal orders by name).
  static std::vector<const WindowPolicyEntry*> Windows();
  static std::vector<const ScenePolicyEntry*> Scenes();

  template <class T>
  static bool RegisterScene(const char* name, std::vector<std::string> scenes) {
    return AddScene({name, std::move(scenes), [] { return std::unique_ptr<Policy>(new T()); }});
  }
  template <class T>
  static bool RegisterWindow(const char* name, int order) {
    return AddWindow({name, order, [] { return std::unique_ptr<WindowPolicy>(new T()); }});
  }
};

}  // namespace bot

#define BOT_SCENE_POLICY(Type, ...)                                                                       \
  [[maybe_unused]] static const bool kBotScenePolicy_##Type = ::bot::PolicyRegistry::RegisterScene<Type>( \
      #Type, {__VA_ARGS__})
#define BOT_WINDOW_POLICY(Type, order) \
  [[maybe_unused]] static const bool kBotWindowPolicy_##Type = ::bot::PolicyRegistry::RegisterWindow<Type>(#Type, order)
