#pragma once
// Bot: plays the game as a person would, scene by scene. Before every frame the host asks it to look
// and act (BeforeFrame); after the frame it notices a new scene (AfterFrame) and starts that scene's
// policy and a fresh set of window policies. It thinks every few frames, as a person reacts, and
// keeps a held pointer held in between.
//
// It knows nothing of the host: it reads the running engine's scene and clocks, the screen through
// Perception, and acts through Actions.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/Policy.h"
#include "app/bot/PolicyRegistry.h"

namespace bot {

struct BotOptions {
  Aim aim = Aim::Win;
  std::uint64_t seed = 1;
  // Chance of taking an offer (a bonus level, the coin multiplier, the gift, the shop).
  double acceptOffers = 0.5;
  // Chance that a lost level is skipped through its rewarded ad instead of played again, and that a
  // life choice is disliked (its rewarded ad, and the level again; never twice in a row).
  double skipLevelChance = 0.0;
  double notLikeChance = 0.0;
  // Frames between two looks at the screen.
  int thinkEveryFrames = 3;
  // A scene that has not ended after this much game time, or four times as much real time (a
  // frozen game), is a fault.
  double sceneGameLimit = 300.0;
};

// One stay in a scene, from its load to the next.
struct SceneVisit {
  std::string scene;
  int buildIndex = -1;
  Aim aim = Aim::Win;
  bool canLose = false;
  Outcome outcome = Outcome::None;
  std::int64_t startFrame = 0;
  double startGameTime = 0.0;
  double startRealTime = 0.0;
};

class Bot {
 public:
  // Real seconds after a full-screen ad before the bot acts again.
  static constexpr double kAfterAdSeconds = 1.0;

  explicit Bot(BotOptions options);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Looks at the screen and acts; call before each frame.
  void BeforeFrame();
  // Notices a scene change and checks the scene's time limit; call after each frame.
  void AfterFrame();

  // The fault that stopped the bot ("scene 'x', frame 12: ..."), or empty.
  const std::string& failure() const { return failure_; }
  bool failed() const { return !failure_.empty(); }

  // The scene being played (empty before the first load).
  const SceneVisit& visit() const { return visit_; }
  // Set when AfterFrame saw a new scene: the visit that just ended (none for the first scene).
  std::optional<SceneVisit> TakeEndedVisit();

  // What covers the whole screen so that nothing can be tapped (a full-screen ad): the bot waits.
  void SetScreenCovered(std::function<bool()> covered) { screenCovered_ = std::move(covered); }
  // Where the bot's finger acts (see Actions); null: straight to the engine.
  void SetDevice(Device* device) { input_.SetDevice(device); }

  // The aim of the next visits (a run with --only plays one visit with its aim).
  void SetAim(Aim aim) { options_.aim = aim; }
  const BotOptions& options() const { return options_; }
  std::int64_t decisions() const { return decisions_; }

 private:
  class Context;
  void StartVisit();
  void FailNow(std::string what);

  BotOptions options_;
  Perception screen_;
  Actions input_;
  std::unique_ptr<Context> context_;
  SceneVisit visit_;
  int sceneHandle_ = 0;
  std::unique_ptr<Policy> policy_;
  std::vector<std::unique_ptr<WindowPolicy>> windows_;
  std::optional<SceneVisit> ended_;
  // The visit before this one, to tell a level played again after a win (a disliked choice).
  std::string previousScene_;
  Outcome previousOutcome_ = Outcome::None;
  std::string failure_;
  std::int64_t framesToThink_ = 0;
  std::uint64_t random_;
  std::int64_t decisions_ = 0;
  // The buttons asked for, with the real time of the first ask and of the last.
  struct Wait {
    double since;
    double last;
  };
  std::map<std::string, Wait, std::less<>> waits_;
  // The buttons tapped in this visit, with the real time of the last tap.
  std::map<std::string, double, std::less<>> taps_;
  std::function<bool()> screenCovered_;
  std::optional<double> coveredAt_;
};

}  // namespace bot
