// The birth scenes played with the bot: the gates choose the baby's looks, the finish menu asks to keep
// the baby and for its name, and the level leads on to the age screen.
#include <gtest/gtest.h>

#include "ScenePlayTest.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/ParticleSystem.h"

namespace {

using engine::PlayerPrefs;

class BirthScene : public testsupport::ScenePlayTest {
 protected:
  // What the finish shows: the balloons over the cradle and the first level's own confetti (effect 2).
  void OnPlayFrame() override {
    if (engine::GameObject* balloons = engine::GameObject::Find("Balloons"); balloons && balloons->activeInHierarchy())
      balloonsShown = true;
    if (engine::GameObject* confetti = engine::GameObject::Find("LevelFrame/Effects/Confetti2"))
      if (auto* effect = confetti->GetComponent<engine::ParticleSystem>()) confettiPlays = effect->playCount();
  }
  bool balloonsShown = false;
  int confettiPlays = 0;
};

TEST_F(BirthScene, TheFirstBirthChoosesEveryLookAndNamesTheBaby) {
  Start();
  // A life before this one left its marks; the first level starts from nothing.
  PlayerPrefs::SetInt("intelligence", 7);
  PlayerPrefs::SetInt("strength", 3);
  const auto play = PlayScene("birth_1");
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, bot::Outcome::Won);
  EXPECT_FALSE(play.canLose);
  EXPECT_EQ(play.leftFor, "age_increase");
  EXPECT_GE(play.gameSeconds, 15.0);
  EXPECT_LE(play.gameSeconds, 40.0 + 10.0) << "the run, then the finish menu";
  // Each look is the side the bot steered through ("pass GateSex on the right: yes").
  const std::pair<const char*, const char*> gates[] = {
      {"sex", "GateSex"}, {"eye", "GateEyes"}, {"skin", "GateSkin"}, {"hair", "GateHair"}};
  for (const auto& [key, gate] : gates) {
    ASSERT_TRUE(PlayerPrefs::HasKey(key)) << key;
    const bool right = log().Contains(std::string("pass ") + gate + " on the right: yes");
    ASSERT_NE(right, log().Contains(std::string("pass ") + gate + " on the right: no")) << gate;
    EXPECT_EQ(PlayerPrefs::GetInt(key), right ? 1 : 0) << key;
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("parent_") + key, -1), PlayerPrefs::GetInt(key))
        << "copied at the finish";
  }
  EXPECT_FALSE(PlayerPrefs::GetString("name").empty());
  EXPECT_EQ(Analytics("progression", "progression").back().Field("status")->AsText(), "complete");
  EXPECT_EQ(PlayerPrefs::GetInt("intelligence", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("strength", -1), 0);
  EXPECT_TRUE(balloonsShown) << "the finish raises the balloons";
  EXPECT_EQ(confettiPlays, 1) << "the first level's own confetti, once";
}

TEST_F(BirthScene, TheNextGenerationIsBornToTheLastLifesCouple) {
  Start();
  // The end of a round: the last life's looks were copied to the parents' keys at its last finish.
  const std::pair<const char*, int> life[] = {{"sex", 1},
                                              {"eye", 1},
                                              {"skin", 0},
                                              {"hair", 1},
                                              {"pair_sex", 1},
                                              {"pair_eye", 0},
                                              {"pair_skin", 1},
                                              {"pair_hair", 0},
                                              {"parent_sex", 1},
                                              {"parent_eye", 1},
                                              {"parent_skin", 0},
                                              {"parent_hair", 1},
                                              {"parent_pair_sex", 1},
                                              {"parent_pair_eye", 0},
                                              {"parent_pair_skin", 1},
                                              {"parent_pair_hair", 0}};
  for (const auto& [key, value] : life) PlayerPrefs::SetInt(key, value);
  PlayerPrefs::SetInt("Levelnew_", 24);
  PlayerPrefs::SetInt("firstplay", 0);
  const auto play = PlayScene("birth_2");
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, bot::Outcome::Won);
  EXPECT_EQ(play.leftFor, "age_increase");
  const std::pair<const char*, const char*> gates[] = {
      {"sex", "GateSex"}, {"eye", "GateEyes"}, {"skin", "GateSkin"}, {"hair", "GateHair"}};
  for (const auto& [key, gate] : gates) {
    const bool right = log().Contains(std::string("pass ") + gate + " on the right: yes");
    EXPECT_EQ(PlayerPrefs::GetInt(key), right ? 1 : 0) << key;
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("parent_") + key), right ? 1 : 0) << "the new baby's looks for the next";
  }
  EXPECT_FALSE(PlayerPrefs::GetString("name").empty());
}

}  // namespace
