// The bot plays scene files to their end, with the aims win and lose, and reports what it could not
// see by the scene and the name it looked for.
#include <gtest/gtest.h>

#include "BotFixture.h"
#include "ScenePlayTest.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
using bot::Aim;
using bot::Outcome;

// The bot plays small fixture scenes instead of the game's own content. Each test calls one of the
// two start helpers once, before the first PlayScene, then reads the returned play together with
// the saved coins, the analytics or the log.
class BotScenePlay : public testsupport::ScenePlayTest {
 protected:
  // At 1 the bot takes the multiplier and at 0 it declines it. The default of 0.5 leaves that
  // open, so it suits only tests that do not check the coins.
  void StartFixture(double offerChance = 0.5) {
    testsupport::ScenePlayOptions o;
    o.content = bot_test::FixtureContent();
    o.offerChance = offerChance;
    Start(o);
  }
  // Starts on a copy of the fixture in which each (from, to) of one file is replaced once.
  void StartFixtureChanged(const std::string& file, const std::vector<std::pair<std::string, std::string>>& edits) {
    // The edits go to a copy in the test's own folder, so the fixture the other tests read stays
    // as it is.
    const std::string content = bot_test::CopyFixture(folder_);
    const std::string path = content + "/" + file;
    std::string text = testsupport::ReadFile(path);
    // The edits run in order, each on the text the earlier ones left, and each changes only the
    // first match.
    for (const auto& [from, to] : edits) {
      const auto at = text.find(from);
      // An edit that matches nothing stops here with the text it looked for; replace would throw
      // at npos.
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    testsupport::WriteFile(path, text);
    testsupport::ScenePlayOptions o;
    o.content = content;
    Start(o);
  }
  testsupport::TempFolder folder_;
};

TEST_F(BotScenePlay, WinsATapToMoveLevelAndLeavesThroughTheFinishMenu) {
  StartFixture(/*offerChance=*/1.0);
  const auto play = PlayScene("walk_short");
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, Outcome::Won);
  EXPECT_FALSE(play.canLose) << "no timer in this level";
  EXPECT_EQ(play.leftFor, "age_increase");
  EXPECT_GE(play.gameSeconds, 2.0) << "8 units at 4 units per second";
  // The bot took the multiplier (offer chance 1): the frame paid 100 and the level was reported complete.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", 0), 100);
  const auto design = Analytics("progression", "design");
  ASSERT_EQ(design.size(), 1u);
  EXPECT_EQ(design[0].Field("event_id")->AsText(), "fixture_multiply");
  const auto progression = Analytics("progression", "progression");
  ASSERT_FALSE(progression.empty());
  EXPECT_EQ(progression.back().Field("status")->AsText(), "complete");
}

TEST_F(BotScenePlay, AimLoseWaitsOutTheTimerAndAimWinBeatsIt) {
  StartFixture(/*offerChance=*/0.0);
  // Both plays run in one started game, so the coins checked at the end are the sum of the two:
  // nothing for the loss and 20 for the win.
  const auto lost = PlayScene("walk_timed", Aim::Lose);
  ASSERT_TRUE(lost.ok()) << lost.fault;
  EXPECT_EQ(lost.outcome, Outcome::Lost);
  EXPECT_TRUE(lost.canLose);
  EXPECT_GE(lost.gameSeconds, 10.0) << "lost only when the 10 s timer ran out";
  EXPECT_EQ(Analytics("progression", "progression").back().Field("status")->AsText(), "fail");

  const auto won = PlayScene("walk_timed", Aim::Win);
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", 0), 20) << "declined the multiplier: the skip pays 20";
}

TEST_F(BotScenePlay, AimLoseWinsALevelThatCannotBeLost) {
  StartFixture();
  // The aim is only a wish: with no timer to wait out, the bot plays on to the win and notes the
  // reason in the log.
  const auto play = PlayScene("walk_short", Aim::Lose);
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, Outcome::Won);
  EXPECT_FALSE(play.canLose);
  EXPECT_TRUE(log().Contains("no timer on the screen: this level cannot be lost"));
}

// Two edits are needed, the object's name and the reference to it, so that the scene stays
// consistent and only the bot's search for the old name fails.
TEST_F(BotScenePlay, APolicyThatCannotFindItsButtonFailsNamingTheSceneAndTheButton) {
  // An age screen whose next button is called something else.
  StartFixtureChanged("scenes/age_increase.json",
                      {{"\"name\": \"NextBtn\"", "\"name\": \"OnwardBtn\""}, {"@canvas/NextBtn", "@canvas/OnwardBtn"}});

  const auto play = PlayScene("age_increase");
  EXPECT_THAT(play.fault, ::testing::StartsWith("scene 'age_increase', frame "));
  EXPECT_THAT(play.fault, ::testing::HasSubstr("looked for the button 'AgeScreen/NextBtn' for 40 s and it did not come "
                                               "(buttons on the screen: OnwardBtn)"));
}

TEST_F(BotScenePlay, ALevelThatCannotEndIsAFaultAfter300SecondsOfGameTimeNotAHang) {
  // At speed 0 the walk never reaches its line, so only the limit on game time can end the play.
  StartFixtureChanged("scenes/walk_long.json", {{"\"_playerSpeed\": 4", "\"_playerSpeed\": 0"}});
  const auto play = PlayScene("walk_long");
  EXPECT_THAT(play.fault, ::testing::MatchesRegex("scene 'walk_long', frame [0-9]+: the scene did not end within 300 s "
                                                  "of game time \\(300 s of game time, [0-9]+ s of real time\\)"));
  // The limit may be passed by a little, but by less than one second.
  EXPECT_LT(play.gameSeconds, 301.0);
}

TEST_F(BotScenePlay, ASceneWithoutAPolicyIsAFaultNamingIt) {
  // Only the entry in the build list gets the new name. The bot picks its policy by scene name,
  // and it has none for walk_new.
  StartFixtureChanged("build_list.json", {{"\"name\": \"walk_long\"", "\"name\": \"walk_new\""}});
  const auto play = PlayScene("walk_new");
  EXPECT_THAT(play.fault, ::testing::HasSubstr("scene 'walk_new', frame "));
  EXPECT_THAT(play.fault, ::testing::HasSubstr("no bot policy plays this scene"));
}

}  // namespace
