// The ball, answer and money levels played from their scene files by the bot.
#include <gtest/gtest.h>

#include "ScenePlayTest.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using bot::Aim;
using bot::Outcome;

class StackScenes : public testsupport::ScenePlayTest {
 protected:
  std::vector<std::string> ProgressionStatuses() const {
    std::vector<std::string> out;
    for (const auto& call : Analytics("progression", "progression")) out.push_back(call.Field("status")->AsText());
    return out;
  }
};

TEST_F(StackScenes, SchoolFootballIsWonWithBallsForEveryGoalAndLostAtAGoalWithoutOne) {
  Start();
  engine::PlayerPrefs::SetInt("Levelnew_", 6);
  const auto lost = PlayScene("school_football", Aim::Lose);
  ASSERT_TRUE(lost.ok()) << lost.fault;
  EXPECT_TRUE(lost.canLose);
  EXPECT_EQ(lost.outcome, Outcome::Lost);
  EXPECT_LT(lost.gameSeconds, 15.0) << "lost at the first goal, at z = 30";
  ASSERT_FALSE(ProgressionStatuses().empty());
  EXPECT_EQ(ProgressionStatuses().back(), "fail");

  const auto won = PlayScene("school_football");
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  EXPECT_EQ(won.leftFor, "age_increase");
  EXPECT_GE(won.gameSeconds, 15.0);
  EXPECT_EQ(ProgressionStatuses().back(), "complete");
}

TEST_F(StackScenes, SoccerEndsWithTheTrophyAndCanBeLostAtItsGoal) {
  Start();
  const auto lost = PlayScene("soccer", Aim::Lose);
  ASSERT_TRUE(lost.ok()) << lost.fault;
  EXPECT_EQ(lost.outcome, Outcome::Lost);
  EXPECT_EQ(ProgressionStatuses().back(), "fail");

  const auto won = PlayScene("soccer");
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  EXPECT_EQ(won.leftFor, "age_increase");
  EXPECT_EQ(ProgressionStatuses().back(), "complete");
}

TEST_F(StackScenes, JobSleepIsWonThroughTheRightAnswers) {
  Start();
  const auto won = PlayScene("job_sleep");
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  EXPECT_FALSE(won.canLose);
  EXPECT_EQ(won.leftFor, "age_increase");
  EXPECT_GE(won.gameSeconds, 14.0);
  EXPECT_EQ(ProgressionStatuses().back(), "complete");
}

TEST_F(StackScenes, PremiumMobileIsWonStackingTheMoneyPastTheWalls) {
  Start();
  const auto won = PlayScene("premium_mobile");
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  EXPECT_EQ(won.leftFor, "age_increase");
  EXPECT_EQ(ProgressionStatuses().back(), "complete");
}

}  // namespace
