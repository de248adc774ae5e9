// The life-choice scenes played with the bot: each is won, and what it saves follows the sides and the
// pick-ups the bot steered for (its decisions are in the log: "pass GateCar on the right: yes").
#include <gtest/gtest.h>

#include <algorithm>

#include "ScenePlayTest.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

class LifeChoiceScene : public testsupport::ScenePlayTest {
 protected:
  // Plays the scene at its slot and expects a win that leads on to the age screen.
  void Win(const std::string& scene, int level) {
    PlayerPrefs::SetInt("Levelnew_", level);
    const auto play = PlayScene(scene);
    ASSERT_TRUE(play.ok()) << play.fault;
    EXPECT_EQ(play.outcome, bot::Outcome::Won);
    EXPECT_FALSE(play.canLose);
    EXPECT_EQ(play.leftFor, "age_increase");
    EXPECT_GE(play.gameSeconds, 15.0) << scene;
  }
  // 1 when the bot passed the gate on the right, 0 on the left; -1 when it never decided.
  int Side(const std::string& gate) {
    const bool right = log().Contains("pass " + gate + " on the right: yes");
    const bool left = log().Contains("pass " + gate + " on the right: no");
    return right == left ? -1 : right ? 1 : 0;
  }

  // How far behind the character the camera stayed while it ran, and where the camera went.
  void OnPlayFrame() override {
    engine::GameObject* camera = engine::GameObject::Find("Main Camera");
    engine::GameObject* player = engine::GameObject::Find("Player");
    if (!camera || !player) return;
    const engine::Vector3 c = camera->transform().position(), p = player->transform().position();
    if (p.z < 69.f) {
      cameraBehind.first = std::min(cameraBehind.first, p.z - c.z);
      cameraBehind.second = std::max(cameraBehind.second, p.z - c.z);
    }
    cameraMaxZ = std::max(cameraMaxZ, c.z);
    cameraXs.first = std::min(cameraXs.first, c.x);
    cameraXs.second = std::max(cameraXs.second, c.x);
  }
  std::pair<float, float> cameraBehind{1e9f, -1e9f}, cameraXs{1e9f, -1e9f};
  float cameraMaxZ = -1e9f;
};

TEST_F(LifeChoiceScene, ThePartnerGatesSaveThePartnersLooks) {
  Start();
  Win("choose_your_love", 11);
  const std::pair<const char*, const char*> gates[] = {{"pair_sex", "GatePartner"},
                                                       {"pair_eye", "GatePartnerEyes"},
                                                       {"pair_skin", "GatePartnerSkin"},
                                                       {"pair_hair", "GatePartnerHair"}};
  for (const auto& [key, gate] : gates) {
    ASSERT_NE(Side(gate), -1) << gate;
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), Side(gate)) << key;
  }
}

TEST_F(LifeChoiceScene, TheCarGatesSaveTheCarItsGlassAndItsPaint) {
  for (std::uint64_t seed : {1u, 2u, 5u}) {
    testsupport::ScenePlayOptions o;
    o.seed = seed;
    Start(o);
    Win("choose_car", 20);
    const int car = Side("GateCar");
    ASSERT_NE(car, -1);
    EXPECT_EQ(PlayerPrefs::GetInt("car_type", -1), car);
    // The chosen car's own row of gates: R for the right car, L for the left one.
    const std::string row = car == 1 ? "R" : "L";
    EXPECT_EQ(Side("GateGlass" + std::string(car == 1 ? "L" : "R")), -1) << "the other car's row left the track";
    EXPECT_EQ(PlayerPrefs::GetInt("car_glass_color", -1), Side("GateGlass" + row));
    const bool line = Side("GateColorType" + row) == 1;
    const bool yellow = Side("GateColor" + row) == 1;
    EXPECT_EQ(PlayerPrefs::GetInt("car_color", -1), (yellow ? 2 : 0) + (line ? 1 : 0)) << "seed " << seed;
    TearDown();
    PlayerPrefs::DeleteAll();
  }
}

TEST_F(LifeChoiceScene, ThePetLaneChoosesThePetAndItsGatesItsLooks) {
  for (std::uint64_t seed : {1u, 3u, 4u}) {
    testsupport::ScenePlayOptions o;
    o.seed = seed;
    Start(o);
    Win("choose_pet", 22);
    const int kind = PlayerPrefs::GetInt("animal_type", 0);
    const bool middle = log().Contains("take the middle lane of TripleGatePet: yes");
    if (middle) {
      EXPECT_EQ(kind, 3);
      // No ad manager in this play: the dragon's ad never pays, so no pet came and no look was saved.
      EXPECT_FALSE(PlayerPrefs::HasKey("animal_eye_color"));
    } else {
      const bool right = log().Contains("take the right lane of TripleGatePet: yes");
      EXPECT_EQ(kind, right ? 2 : 1);
      EXPECT_EQ(PlayerPrefs::GetInt("animal_eye_color", -1), Side("GatePetEyes") + 1);
      const bool full = Side("GatePetSkinType") == 1;
      const bool black = Side("GatePetSkinColor") == 1;
      EXPECT_EQ(PlayerPrefs::GetInt("animal_skin_color", -1), (full ? 1 : 3) + (black ? 1 : 0)) << "seed " << seed;
    }
    TearDown();
    PlayerPrefs::DeleteAll();
  }
}

TEST_F(LifeChoiceScene, TheHouseBarChoosesTheHouse) {
  Start();
  Win("choose_house", 21);
  ASSERT_TRUE(PlayerPrefs::HasKey("house"));
  const int house = PlayerPrefs::GetInt("house");
  EXPECT_GE(house, 1) << "most piles were taken";
  EXPECT_LE(house, 3);
}

TEST_F(LifeChoiceScene, TheClothesFollowTheStyleOfThePicks) {
  Start();
  PlayerPrefs::SetInt("sex", 1);
  Win("choose_style", 3);
  // Each smart piece taken is a step up, each one left is a shabby piece and a step down.
  int up = 0, down = 0;
  for (const std::string& line : log().texts()) {
    if (line.find("take the Good") == std::string::npos) continue;
    (line.ends_with(": yes") ? up : down) += 1;
  }
  ASSERT_EQ(up + down, 8) << "eight rows of pick-ups";
  const int style = 30 * (up - down);
  // Children of the clothes: shoes, then base, smart and shabby bottoms, hair piece and top.
  std::string expected = "0";
  for (int slot = 0; slot < 3; ++slot) {
    const int piece = style > 30 * (slot + 1) ? 4 + slot : style < -30 * (slot + 1) ? 7 + slot : 1 + slot;
    expected += "," + std::to_string(piece);
  }
  // The list is saved in child order.
  std::vector<int> pieces;
  for (std::size_t i = 0; i < expected.size(); i += 2) pieces.push_back(expected[i] - '0');
  std::sort(pieces.begin(), pieces.end());
  std::string sorted;
  for (int p : pieces) sorted += (sorted.empty() ? "" : ",") + std::to_string(p);
  EXPECT_EQ(PlayerPrefs::GetString("wear"), sorted) << "style " << style;
}

TEST_F(LifeChoiceScene, ThePetRunIsWonAndTheFamilyLeadsBackToTheAgeScreen) {
  Start();
  Win("run_with_pet", 6);
  // The camera rode its own path to its end, through both bends, keeping 8 behind the character.
  EXPECT_NEAR(cameraMaxZ, 62.f, 0.1f);
  EXPECT_LT(cameraXs.first, -3.f);
  EXPECT_GT(cameraXs.second, 3.f);
  EXPECT_GT(cameraBehind.first, 7.f);
  EXPECT_LT(cameraBehind.second, 9.f);
  PlayerPrefs::SetInt("Levelnew_", 7);
  const auto family = PlayScene("_Family");
  ASSERT_TRUE(family.ok()) << family.fault;
  EXPECT_EQ(family.outcome, bot::Outcome::None) << "nothing to win or lose at home";
  EXPECT_EQ(family.leftFor, "age_increase");
  EXPECT_EQ(PlayerPrefs::GetInt("Levelnew_"), 7);
}

}  // namespace
