// The question-and-answer scenes played from their files by the bot: the baby's answers, the job
// interview, the date and the lesson.
#include <gtest/gtest.h>

#include "LevelSceneTest.h"

namespace {

using bot::Aim;
using bot::Outcome;

class AnswerScenes : public testsupport::LevelSceneTest {};

TEST_F(AnswerScenes, TheBabysAnswersAreWonWhateverTheBabySays) {
  Start();
  const auto play = Play("02_Baby's_Answers", 1);
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, Outcome::Won);
  EXPECT_FALSE(play.canLose);
  EXPECT_EQ(play.leftFor, "age_increase");
  EXPECT_LT(play.gameSeconds, 60.0);
  EXPECT_EQ(LastProgression(), "complete");
}

TEST_F(AnswerScenes, AnInterviewIsWonWithRightAnswersAndLostWithWrongOnes) {
  Start();
  for (const auto& [scene, slot] : {std::pair{"boss_interview", 17}, std::pair{"date_cafe", 13}}) {
    SCOPED_TRACE(scene);
    const auto lost = Play(scene, slot, Aim::Lose);
    ASSERT_TRUE(lost.ok()) << lost.fault;
    EXPECT_TRUE(lost.canLose);
    EXPECT_EQ(lost.outcome, Outcome::Lost);
    EXPECT_EQ(LastProgression(), "fail");

    const auto won = Play(scene, slot);
    ASSERT_TRUE(won.ok()) << won.fault;
    EXPECT_EQ(won.outcome, Outcome::Won);
    EXPECT_EQ(won.leftFor, "age_increase");
    EXPECT_LT(won.gameSeconds, 60.0);
    EXPECT_EQ(LastProgression(), "complete");
  }
}

TEST_F(AnswerScenes, TheLessonIsNeverLost) {
  Start();
  const auto play = Play("lesson_teacher", 7, Aim::Lose);
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_FALSE(play.canLose);
  EXPECT_EQ(play.outcome, Outcome::Won) << "five wrong answers, and the lesson still finishes";
  EXPECT_EQ(LastProgression(), "complete");
}

}  // namespace
