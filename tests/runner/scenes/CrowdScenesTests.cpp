// The crowd levels played from their scene files by the bot.
#include <gtest/gtest.h>

#include "ScenePlayTest.h"
#include "common/GameEventHandler.h"
#include "platform/prefs/PlayerPrefs.h"
#include "runner/CrowdMaker.h"

namespace {

using bot::Aim;
using bot::Outcome;

// Lets the bot play whole crowd levels and checks the result, the play time, the log and the
// reported progression. A listener on the finish event, set in SetUp, records how many followers
// there are and how many stand on the player's pan at that very moment, since the scene may be
// gone once PlayScene returns. Both lists grow by one entry for each finish, so the same index in
// them means the same win.
class CrowdScenes : public testsupport::ScenePlayTest {
 protected:
  // The crowd as it stood when the level was won.
  void SetUp() override {
    GameEventHandler::onLevelFinished.Subscribe(this, &atFinish, [this] {
      const CrowdMaker* crowd = engine::FindObjectOfType<CrowdMaker>();
      // -1 tells a level without a crowd from a crowd that has lost all its followers, which gives
      // 0.
      atFinish.push_back(crowd ? crowd->Count() : -1);
      int onPan = 0;
      // The checks run from left to right, so an empty reference or a follower without a parent
      // adds 0 and is never followed further.
      if (crowd)
        for (const auto& f : crowd->PlayersInCrowd())
          onPan += f && f->transform().parent() && f->transform().parent()->gameObject().name() == "MyPan";
      followersOnPan.push_back(onPan);
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to go before the fixture does. The pair of
    // this and &atFinish must match the one given on subscribing.
    GameEventHandler::onLevelFinished.Unsubscribe(this, &atFinish);
    testsupport::ScenePlayTest::TearDown();
  }
  std::vector<int> atFinish;
  std::vector<int> followersOnPan;

  std::string LastProgressionStatus() const {
    // Without any progression event the result is empty, so a comparison with a status fails
    // instead of reading the back of an empty list.
    const auto p = Analytics("progression", "progression");
    return p.empty() ? std::string() : p.back().Field("status")->AsText();
  }
};

TEST_F(CrowdScenes, CrowdFriendsIsWonGatheringGreenFriendsAndCannotBeLost) {
  Start();
  engine::PlayerPrefs::SetInt("Levelnew_", 4);
  const auto won = PlayScene("crowd_friends");
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  EXPECT_FALSE(won.canLose);
  EXPECT_EQ(won.leftFor, "age_increase");
  EXPECT_GE(won.gameSeconds, 15.0);
  EXPECT_LE(won.gameSeconds, 60.0);
  EXPECT_EQ(LastProgressionStatus(), "complete");
  EXPECT_TRUE(log().Contains("Collect")) << "the groups joined";
  EXPECT_FALSE(log().Contains("Hit")) << "no red person was run into";
  ASSERT_EQ(atFinish.size(), 1u);
  // 2 + 3 + 7 + 6 + 3 = 21, so the bot may miss up to three friends.
  EXPECT_GE(atFinish[0], 18) << "of 21: 2 at the start, 3 green people, 7 in groups, +6 and +3 at the gates";
  // The Friends and number gates save nothing; the frame copies the (absent) looks to the parents.
  for (const char* key : {"sex", "eye", "skin", "hair"}) EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("parent_sex", -1), 0);

  // Even when the bot aims to lose, the level must end as won. This play comes last because the
  // checks above expect a single finish.
  const auto lose = PlayScene("crowd_friends", Aim::Lose);
  ASSERT_TRUE(lose.ok()) << lose.fault;
  EXPECT_EQ(lose.outcome, Outcome::Won) << "nothing in a crowd level fails it";
}

TEST_F(CrowdScenes, WeighingEndsOnTheScalesFourSecondsAfterTheLine) {
  Start();
  engine::PlayerPrefs::SetInt("Levelnew_", 23);
  const auto won = PlayScene("weighing");
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  EXPECT_EQ(won.leftFor, "age_increase");
  // 70 units at speed 5 take 14 s, and with the four on the scales the least is 18 s.
  EXPECT_GE(won.gameSeconds, 70.0 / 5.0 + 4.0) << "the run to the line, then four seconds on the scales";
  EXPECT_TRUE(log().Contains("Jump"));
  ASSERT_EQ(atFinish.size(), 1u) << "the scales finish the level once";
  EXPECT_GE(atFinish[0], 18) << "3 at the start, 15 in groups, the better sides of the gates";
  EXPECT_EQ(followersOnPan[0], atFinish[0]) << "the whole crowd stands on the player's pan";
  EXPECT_EQ(LastProgressionStatus(), "complete");
}

}  // namespace
