#pragma once
// ScenePlayTest: plays a scene file of the game with the bot, as `lifegame autoplay --only` does, and
// keeps the game open afterwards so the test can look at what the player and the analytics saw.
//
//   class MobileWatch : public testsupport::ScenePlayTest {};
//   TEST_F(MobileWatch, IsWonByHoldingTheScreen) {
//     const auto play = PlayScene("mobile_watch");           // aim win
//     ASSERT_TRUE(play.ok()) << play.fault;
//     EXPECT_EQ(play.outcome, bot::Outcome::Won);
//     EXPECT_EQ(Analytics("progression", "progression").back().Field("status")->text(), "complete");
//   }
//
// Build such a test with lg_add_scene_test(NAME ... SOURCES ...) in the test folder's CMakeLists.txt.
// The content is the shipped content/ folder unless the options name another; the save is in memory
// unless they name a folder; set preference keys between Start() and PlayScene() to play at a given
// player level.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "app/autoplay/BotSession.h"

namespace testsupport {

// The source tree's content folder.
std::string ShippedContentFolder();

struct ScenePlayOptions {
  std::string content = ShippedContentFolder();
  std::string saveDir;  // empty: an in-memory store
  std::uint64_t seed = 1;
  double fillRate = 1.0;
  bool watchAds = false;
  bool online = true;
  double offerChance = 0.5;
  // Boot first: the boot scene's objects that live for the whole run (the ad manager, the SDK, the
  // offline window) are there when the scene plays. The level the boot scene routes to is not
  // played (and may be missing from the build list).
  bool boot = false;
};

struct ScenePlayResult {
  bot::Outcome outcome = bot::Outcome::None;
  bool canLose = false;
  // The first fault: an error line of the game's log or the bot's failure ("scene 'x', frame 12: ...").
  std::string fault;
  // The scene the level was left for (a won level goes on through its finish menu to the age screen).
  std::string leftFor;
  double gameSeconds = 0.0;
  std::int64_t frames = 0;
  bool ok() const { return fault.empty(); }
};

class ScenePlayTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Starts the game (engine, content, services) without loading a scene. PlayScene starts it with
  // the default options when the test has not.
  app::GameHost& Start(const ScenePlayOptions& options = {});

  // Loads `scene` and lets the bot play it with `aim` until its level ends: a won level when the
  // finish menu has left the scene, a lost one when the failed screen shows. A fault (game error,
  // the bot not seeing what it needs, the scene's time limit) ends the play early with `fault` set.
  ScenePlayResult PlayScene(const std::string& scene, bot::Aim aim = bot::Aim::Win);

  // Called after every frame of PlayScene while the scene plays: a test that watches what the
  // screen shows looks here.
  virtual void OnPlayFrame() {}

  // Frames after the play (the game goes on, the bot keeps playing).
  void Step(int frames = 1);

  app::GameHost& host() { return session_->host(); }
  bot::Bot& player() { return session_->bot(); }
  // What the game sent to a service (progression, event, profile, social, attribution, mediation,
  // ...) since Start, optionally only one kind of call.
  std::vector<engine::ServiceCall> Analytics(std::string_view service, std::string_view call = {}) const;
  LogCapture& log() { return *log_; }

 private:
  void Boot();
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<app::BotSession> session_;
};

}  // namespace testsupport
