// mobile_watch, the tap-to-move bonus level, played from its scene file by the bot.
#include <gtest/gtest.h>

#include "ScenePlayTest.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
using bot::Aim;
using bot::Outcome;

// The level is played to both of its endings and once through a lost connection. Each test calls
// Start before it loads or plays the scene, because the options given there settle the bot's
// choices and the network state.
class MobileWatch : public testsupport::ScenePlayTest {};

TEST_F(MobileWatch, HoldingTheScreenWalksToTheLineAndTheFinishMenuLeadsToTheAgeScreen) {
  testsupport::ScenePlayOptions o;
  o.offerChance = 0.0;  // leave with the plain next button: 20 coins
  Start(o);
  const auto play = PlayScene("mobile_watch");
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, Outcome::Won);
  EXPECT_TRUE(play.canLose) << "the timer bar was on the screen";
  EXPECT_EQ(play.leftFor, "age_increase");
  // 45 units at 3 units per second, then the finished screen 2 s later and the menu's buttons.
  EXPECT_GT(play.gameSeconds, 15.0);
  // 15 s of walking and the 2 s wait make 17 s, so about 13 s are left for the menu's taps before
  // the 30 s timer would end the level.
  EXPECT_LT(play.gameSeconds, 30.0) << "inside the timer";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", 0), 8 + 20) << "the eight coins on the walk and the next button's 20";
  const auto progression = Analytics("progression", "progression");
  ASSERT_FALSE(progression.empty());
  EXPECT_EQ(progression.back().Field("status")->AsText(), "complete");
  EXPECT_EQ(progression.back().Field("progression1")->AsText(), "0");
}

TEST_F(MobileWatch, StandingStillLosesAgainstTheTimer) {
  Start();
  const auto play = PlayScene("mobile_watch", Aim::Lose);
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, Outcome::Lost);
  EXPECT_TRUE(play.canLose);
  EXPECT_GE(play.gameSeconds, 30.0) << "the level is lost when the 30 s bar has run out";
  // The coins lie along the walk, so a player who never moves picks up none of them.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", 0), 0);
  EXPECT_EQ(Analytics("progression", "progression").back().Field("status")->AsText(), "fail");
  const auto player = host().engine().activeScene();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name, "mobile_watch") << "the failed screen waits in the level";
}

}  // namespace

namespace {

// The frames are stepped here instead of by PlayScene, because the network has to change in the
// middle of the level.
TEST_F(MobileWatch, OfflineTheWindowPausesTheLevelTheBotRetriesAndTheWalkGoesOnOnceTheNetworkIsBack) {
  testsupport::ScenePlayOptions o;
  o.boot = true;
  o.online = false;
  Start(o);
  ASSERT_TRUE(host().LoadScene("mobile_watch"));
  // 1200 frames are 20 s at 60 a second, room for several retries 5 s apart; the count below asks
  // for two.
  Step(60 * 20);
  const bot::Perception screen;
  EXPECT_TRUE(screen.IsShown("NoInternetCanvas/CheckConnection")) << "the offline window is up";
  EXPECT_EQ(engine::Time::timeScale(), 0.f) << "and the game is paused";
  EXPECT_GE(log().Count("[bot] mobile_watch: tap NoInternetCanvas/CheckConnection"), 2) << "a retry every 5 s";
  EXPECT_EQ(player().visit().outcome, Outcome::None);

  host().SetOnline(true);
  // The 3600 frames are a limit: a level that never resumes fails the next check instead of
  // looping for ever.
  for (int i = 0; i < 60 * 60 && player().visit().outcome == Outcome::None; ++i) Step();
  EXPECT_EQ(player().visit().outcome, Outcome::Won);
  EXPECT_FALSE(bot::Perception().IsShown("NoInternetCanvas/CheckConnection"));
}

}  // namespace
