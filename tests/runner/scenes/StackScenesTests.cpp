// The ball, answer and money levels played from their scene files by the bot.
#include <gtest/gtest.h>

#include "ScenePlayTest.h"
#include "common/PickEventHandler.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using bot::Aim;
using bot::Outcome;

class StackScenes : public testsupport::ScenePlayTest {
 protected:
  // What the level's pick-ups announced while it was played.
  void SetUp() override {
    PickEventHandler::onPickObject.Subscribe(this, &picks, [this](ObjectType t, float v) { picks.emplace_back(t, v); });
    PickEventHandler::onFinishLevel.Subscribe(this, &intoGoals, [this](engine::Transform*) { ++intoGoals; });
  }
  void TearDown() override {
    PickEventHandler::onPickObject.Unsubscribe(this, &picks);
    PickEventHandler::onFinishLevel.Unsubscribe(this, &intoGoals);
    testsupport::ScenePlayTest::TearDown();
  }
  float Progress() const {
    float sum = 0.f;
    for (const auto& [t, v] : picks) sum += t == ObjectType::Right ? v : -v;
    return sum;
  }
  std::vector<std::pair<ObjectType, float>> picks;
  int intoGoals = 0;

  // Where the laid pitch pieces lie (z of each), as the first frame of the play saw them.
  void OnPlayFrame() override {
    if (!pitchPieces.empty()) return;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (root->name() == "PitchPiece(Clone)") pitchPieces.push_back(root->transform().position().z);
  }
  std::vector<float> pitchPieces;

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
  EXPECT_EQ(pitchPieces, (std::vector<float>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}))
      << "the pitch laid piece by piece";

  EXPECT_EQ(intoGoals, 0);
  const auto won = PlayScene("school_football");
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  // 7 balls, 3 into the first goal, 4 more, 2 into the second goal: 6 fly into the finish goals.
  EXPECT_EQ(intoGoals, 6);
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
  EXPECT_EQ(intoGoals, 6) << "5 balls, 2 into the goal, 3 more, none lost to the eater";
  EXPECT_GE(won.gameSeconds, 15.0);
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
  EXPECT_GE(won.gameSeconds, 15.0);
  EXPECT_EQ(ProgressionStatuses().back(), "complete");
  ASSERT_EQ(picks.size(), 4u) << "all four answers right";
  for (const auto& pick : picks) EXPECT_EQ(pick, std::make_pair(ObjectType::Right, 0.25f));
}

TEST_F(StackScenes, PremiumMobileIsWonStackingTheMoneyPastTheWalls) {
  Start();
  const auto won = PlayScene("premium_mobile");
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  // Five piles of one bill pay at once; the two piles of three would pay for an ad (there is no ad
  // manager in a scene played alone); the walls of power 2 and 4 each took their power in bills.
  EXPECT_NEAR(Progress(), 5 * 0.05f - 2 * 0.05f - 4 * 0.05f, 1e-4f);
  EXPECT_EQ(picks.size(), 7u);
  EXPECT_GE(won.gameSeconds, 15.0);
  EXPECT_EQ(won.leftFor, "age_increase");
  EXPECT_EQ(ProgressionStatuses().back(), "complete");
}

}  // namespace
