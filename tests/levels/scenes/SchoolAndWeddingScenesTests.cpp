// The school, wedding, umbrella, daemons and kiss scenes played from their files by the bot to their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LevelSceneTest.h"
#include "common/PlayerSaver.h"
#include "platform/core/Core.h"

namespace {

using bot::Aim;
using bot::Outcome;

class MiniLevelScenes : public testsupport::LevelSceneTest {
 protected:
  void ExpectWon(const testsupport::ScenePlayResult& play, double maxSeconds) {
    ASSERT_TRUE(play.ok()) << play.fault;
    EXPECT_EQ(play.outcome, Outcome::Won);
    EXPECT_EQ(play.leftFor, "age_increase") << "the finish menu led on";
    EXPECT_LT(play.gameSeconds, maxSeconds);
    EXPECT_EQ(LastProgression(), "complete");
  }
};

TEST_F(MiniLevelScenes, RunnersWithPickUpsAreWonAtTheirLineAndCannotBeLost) {
  Start();
  for (const auto& [scene, slot] : {std::pair{"school_corridor", 10}, std::pair{"cyber_runner", 5}}) {
    SCOPED_TRACE(scene);
    const auto play = Play(scene, slot, Aim::Lose);
    ExpectWon(play, 45.0);
    EXPECT_FALSE(play.canLose);
  }
}

TEST_F(MiniLevelScenes, DaemonsGatesChooseThePartnersLooksOnTheWayToTheKiss) {
  Start();
  const auto play = Play("daemons", 12);
  ExpectWon(play, 45.0);
  for (const std::string* key :
       {&PlayerSaver::PAIR_SKIN_COLOR, &PlayerSaver::PAIR_HAIR_COLOR, &PlayerSaver::PAIR_EYE_COLOR}) {
    SCOPED_TRACE(*key);
    ASSERT_TRUE(engine::PlayerPrefs::HasKey(*key)) << "every gate was crossed";
    const int side = engine::PlayerPrefs::GetInt(*key);
    EXPECT_TRUE(side == 0 || side == 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("parent_" + *key), side) << "the win copied it to the parents' keys";
  }
}

// The wedding guests who join the procession: how many walk with the groom, and how far from him.
class WeddingScene : public MiniLevelScenes {
 protected:
  void OnPlayFrame() override {
    engine::GameObject* groom = engine::GameObject::Find("Groom");
    if (!groom) return;
    int walking = 0;
    for (const auto& child : groom->children()) {
      if (child->name() != "WeddingGuest(Clone)") continue;
      ++walking;
      const engine::Vector3 d = child->transform().position() - groom->transform().position();
      lastRing = std::sqrt(d.x * d.x + d.z * d.z);
    }
    guests = std::max(guests, walking);
    groupsLeft = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      groupsLeft += root->name() == "GuestGroup";
  }
  int guests = 0, groupsLeft = -1;
  float lastRing = 0.f;
};

TEST_F(WeddingScene, TheWeddingWalkGathersTheGuestsAndIsWonThroughItsNextButton) {
  Start();
  ExpectWon(Play("just_married", 16), 60.0);
  EXPECT_EQ(guests, 4) << "the three groups of the aisle, two, one and one";
  EXPECT_EQ(groupsLeft, 0);
  EXPECT_NEAR(lastRing, 1.3f, 0.1f) << "they walk in the ring around the groom";
}

TEST_F(MiniLevelScenes, TheKissIsWonUnseen) {
  Start();
  ExpectWon(Play("secret_kiss", 15), 60.0);
}

// catch_up is lost to its timer (45 s of not catching), the umbrella to five more rain than hearts.
TEST_F(MiniLevelScenes, LosableLevelsAreLostOnTheirLosingPathAndWonOnTheOther) {
  Start();
  struct Case {
    const char* scene;
    int slot;
    double minLostSeconds;
  };
  for (const Case c : {Case{"catch_up", 9, 45.0}, Case{"umbrella", 19, 1.0 + 9 * 3.0}}) {
    SCOPED_TRACE(c.scene);
    const auto lost = Play(c.scene, c.slot, Aim::Lose);
    ASSERT_TRUE(lost.ok()) << lost.fault;
    EXPECT_TRUE(lost.canLose);
    EXPECT_EQ(lost.outcome, Outcome::Lost);
    EXPECT_EQ(LastProgression(), "fail");
    EXPECT_GE(lost.gameSeconds, c.minLostSeconds);

    ExpectWon(Play(c.scene, c.slot), 60.0);
  }
}

// Caught school-mates stay where they were caught and the fences stop the character: with these
// seeds the character ends up wedged between them, and has to walk back out to go on catching.
TEST_F(MiniLevelScenes, CatchUpIsWonWhereTheCharacterGetsWedged) {
  for (const std::uint64_t seed : {12u, 16u, 40u, 62u}) {
    SCOPED_TRACE(seed);
    testsupport::ScenePlayOptions options;
    options.seed = seed;
    Start(options);
    ExpectWon(Play("catch_up", 9), 60.0);
  }
}

}  // namespace
