#pragma once
// BotSession: the headless host with the bot at the controls, one frame at a time. Autoplay runs
// one for a whole run; a test plays one scene with it and then looks at what the game left.
#include <optional>
#include <string>

#include "app/bot/Bot.h"
#include "app/host/GameHost.h"

namespace app {

struct SessionFault {
  std::string text;  // "scene 'x', frame 12: ..."
  // Set when the fault is the game asking for a scene the build list lacks: what it asked for
  // ("build index 5" or "the scene 'x'").
  std::string missingScene;
};

class BotSession {
 public:
  // Throws HostError when the game cannot start (see GameHost).
  BotSession(const HostOptions& host, const bot::BotOptions& bot);

  GameHost& host() { return host_; }
  bot::Bot& bot() { return bot_; }

  // One frame: the bot looks and acts, the frame runs, the bot notices a new scene. Returns the
  // first fault of the frame: an error line of the game's log, or the bot's failure.
  std::optional<SessionFault> Step();

 private:
  // The bot's finger acts through the host, so that whatever records the host's inputs hears it.
  struct HostDevice : bot::Device {
    explicit HostDevice(GameHost& h) : host(h) {}
    void SetPointer(bool held, engine::Vector2 screen) override { host.SetPointer(held, screen); }
    bool Click(engine::Button& b) override { return host.Click(b); }
    bool Click(engine::Toggle& t) override { return host.Click(t); }
    bool Type(engine::InputField& f, std::string text) override { return host.Type(f, std::move(text)); }
    GameHost& host;
  };

  GameHost host_;
  bot::Bot bot_;
  HostDevice device_{host_};
  std::size_t faultsSeen_ = 0;
};

}  // namespace app
