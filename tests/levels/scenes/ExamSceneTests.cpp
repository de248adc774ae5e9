// The exam played from its file by the bot: two platforms of books and desks, then the finish.
#include <gtest/gtest.h>

#include "ScenePlayTest.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using bot::Aim;
using bot::Outcome;

class ExamScene : public testsupport::ScenePlayTest {};

TEST_F(ExamScene, TheExamIsWalkedToItsFinishWithRightOrWrongBooks) {
  Start();
  engine::PlayerPrefs::SetInt("Levelnew_", 8);
  for (Aim aim : {Aim::Win, Aim::Lose}) {
    SCOPED_TRACE(bot::AimName(aim));
    const auto play = PlayScene("exam", aim);
    ASSERT_TRUE(play.ok()) << play.fault;
    EXPECT_FALSE(play.canLose);
    EXPECT_EQ(play.outcome, Outcome::Won);
    EXPECT_EQ(play.leftFor, "age_increase");
    EXPECT_LT(play.gameSeconds, 60.0);
    EXPECT_TRUE(log().Contains("TOTALBOOKS 4")) << "each platform opened after four books";
  }
}

}  // namespace
