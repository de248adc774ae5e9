// The birth scenes played with the bot: the gates choose the baby's looks, the finish menu asks to keep
// the baby and for its name, and the level leads on to the age screen.
#include <gtest/gtest.h>

#include "ScenePlayTest.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

class BirthScene : public testsupport::ScenePlayTest {};

TEST_F(BirthScene, TheFirstBirthChoosesEveryLookAndNamesTheBaby) {
  Start();
  const auto play = PlayScene("birth_1");
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, bot::Outcome::Won);
  EXPECT_FALSE(play.canLose);
  EXPECT_EQ(play.leftFor, "age_increase");
  EXPECT_GE(play.gameSeconds, 15.0);
  EXPECT_LE(play.gameSeconds, 40.0 + 10.0) << "the run, then the finish menu";
  // Each look is the side the bot steered through ("pass GateSex on the right: yes").
  const std::pair<const char*, const char*> gates[] = {{"sex", "GateSex"}, {"eye", "GateEyes"}, {"skin", "GateSkin"}, {"hair", "GateHair"}};
  for (const auto& [key, gate] : gates) {
    ASSERT_TRUE(PlayerPrefs::HasKey(key)) << key;
    const bool right = log().Contains(std::string("pass ") + gate + " on the right: yes");
    ASSERT_NE(right, log().Contains(std::string("pass ") + gate + " on the right: no")) << gate;
    EXPECT_EQ(PlayerPrefs::GetInt(key), right ? 1 : 0) << key;
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("parent_") + key, -1), PlayerPrefs::GetInt(key)) << "copied at the finish";
  }
  EXPECT_FALSE(PlayerPrefs::GetString("name").empty());
  EXPECT_EQ(Analytics("progression", "progression").back().Field("status")->AsText(), "complete");
}

}  // namespace
