// The food-serving scenes played from their files by the bot: the date in the cafe and the job.
#include <gtest/gtest.h>

#include "ScenePlayTest.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using bot::Aim;
using bot::Outcome;

// Has the bot play the two serving scenes to their end and checks the outcome, the scene it left
// for and the status last sent to analytics. Each test calls Start once and sets the level slot in
// the preferences before it plays.
class FoodScenes : public testsupport::ScenePlayTest {
 protected:
  std::string LastProgression() const {
    // With no progression call yet the result is an empty string, since back() on an empty list is
    // undefined.
    const auto calls = Analytics("progression", "progression");
    return calls.empty() ? "" : calls.back().Field("status")->AsText();
  }
};

TEST_F(FoodScenes, TheCafeDateEndsOnTheLastServe) {
  Start();
  engine::PlayerPrefs::SetInt("Levelnew_", 14);
  const auto play = PlayScene("cafe_food");
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_FALSE(play.canLose);
  EXPECT_EQ(play.outcome, Outcome::Won);
  EXPECT_EQ(play.leftFor, "age_increase");
  EXPECT_LT(play.gameSeconds, 60.0);
  EXPECT_GE(log().Count("served the"), 4) << "the fifth serve ends the date";
  EXPECT_EQ(LastProgression(), "complete");
}

TEST_F(FoodScenes, TheJobIsKeptWithRightServesAndLostWithWrongOnes) {
  Start();
  engine::PlayerPrefs::SetInt("Levelnew_", 18);
  // LastProgression reads just the newest call, so the fail status and the zero score are checked
  // before the winning run adds its own.
  const auto lost = PlayScene("job_food", Aim::Lose);
  ASSERT_TRUE(lost.ok()) << lost.fault;
  EXPECT_TRUE(lost.canLose);
  EXPECT_EQ(lost.outcome, Outcome::Lost);
  EXPECT_EQ(LastProgression(), "fail");
  EXPECT_TRUE(log().Contains("job score 0.000000"));

  const auto won = PlayScene("job_food");
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  EXPECT_EQ(won.leftFor, "age_increase");
  EXPECT_LT(won.gameSeconds, 60.0);
  EXPECT_EQ(LastProgression(), "complete");
}

}  // namespace
