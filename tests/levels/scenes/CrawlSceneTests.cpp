// The baby crawl played from its file by the bot: the baby reaches its mother across the toy cars,
// and the next button leads to the finish menu.
#include <gtest/gtest.h>

#include "ScenePlayTest.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using bot::Aim;
using bot::Outcome;

class CrawlScene : public testsupport::ScenePlayTest {};

TEST_F(CrawlScene, TheBabyReachesItsMotherAndTheLevelIsWonEvenThroughTheTraffic) {
  Start();
  engine::PlayerPrefs::SetInt("Levelnew_", 2);
  for (Aim aim : {Aim::Win, Aim::Lose}) {
    SCOPED_TRACE(bot::AimName(aim));
    const auto play = PlayScene("03_Baby_Crawling", aim);
    ASSERT_TRUE(play.ok()) << play.fault;
    EXPECT_FALSE(play.canLose);
    EXPECT_EQ(play.outcome, Outcome::Won);
    EXPECT_EQ(play.leftFor, "age_increase");
    EXPECT_LT(play.gameSeconds, 60.0);
    const auto progression = Analytics("progression", "progression");
    ASSERT_FALSE(progression.empty());
    EXPECT_EQ(progression.back().Field("status")->AsText(), "complete");
  }
}

}  // namespace
