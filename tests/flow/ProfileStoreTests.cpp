/*
 * Checks what the saved profile gives back: defaults on a fresh install, lenient reading of the
 * stored clothes list, settings, counters, and values carried over a restart. Tests reach the same
 * stored values from two sides, writing raw keys through PlayerPrefs and reading through the saver
 * classes, or the reverse. The restart test uses the persistent base, while the other fixtures use
 * the plain one. The rest covers the rule that turns a slot into a scene index, and three small
 * components that need nothing from the profile.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "common/ActivityManager.h"
#include "common/PlayerSaver.h"
#include "common/SceneNames.h"
#include "common/SettingsSaver.h"
#include "flow/FirstLevelResseter.h"
#include "flow/LevelGenerator.h"
#include "platform/prefs/PlayerPrefs.h"
#include "sdk/scripts/Singleton.h"

using namespace engine;

namespace {

using ProfileStore = testsupport::EngineTest;

TEST_F(ProfileStore, AFreshInstallReadsTheDefaults) {
  EXPECT_EQ(PlayerSaver::GetActiveWear(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(PlayerSaver::GetProperty(PlayerSaver::SEX), 0);
  EXPECT_EQ(PlayerSaver::GetStringProperty(PlayerSaver::NAME), "");
  // A setting that was never saved counts as on, although a saved one is on only when it is
  // exactly 1.
  EXPECT_TRUE(SettingsSaver::SettingEnabled(SettingsSaver::SOUND));
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 0);
  EXPECT_EQ(ActivityManager::FirstTimePlay(), 1);
  EXPECT_EQ(ActivityManager::TotalRewardClick(), 0);
}

TEST_F(ProfileStore, ActiveWearReadsBackWhatWasStored) {
  struct Case {
    const char* stored;  // null: the key is absent
    std::vector<int> expected;
  };
  // Entries are split at commas and blanks around them are ignored; one sign is allowed. Whatever
  // is not a whole number in the int range is dropped, neither rounded nor clamped: "1.5" does not
  // become 1, and 2147483648, one above the largest int, disappears while its neighbours stay.
  const Case cases[] = {
      {nullptr, {0, 1, 2, 3}},
      {"", {}},  // no clothes, which is not the same as never saved
      {"3,x,,7", {3, 7}},
      {" 4 , -2,+5", {4, -2, 5}},
      {"1.5,2", {2}},
      {"2147483647,2147483648,-2147483648", {2147483647, -2147483648}},
      {"9,", {9}},
      {"+-1,--2,0x10", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    if (c.stored)
      PlayerPrefs::SetString("wear", c.stored);
    else
      PlayerPrefs::DeleteKey("wear");
    EXPECT_EQ(PlayerSaver::GetActiveWear(), c.expected);
  }
}

TEST_F(ProfileStore, SaveActiveWearJoinsWithCommasAndNoBlanks) {
  PlayerSaver::SaveActiveWear({0, 2, 5});
  EXPECT_EQ(PlayerPrefs::GetString("wear"), "0,2,5");
  PlayerSaver::SaveActiveWear({});
  // The key must exist even for an empty list. Without it the next read would give the default
  // 0,1,2,3 and dress the player again.
  EXPECT_TRUE(PlayerPrefs::HasKey("wear"));
  EXPECT_EQ(PlayerPrefs::GetString("wear"), "");
  EXPECT_TRUE(PlayerSaver::GetActiveWear().empty());
}

TEST_F(ProfileStore, SettingsReadOnlyExactlyOneAsOn) {
  SettingsSaver::SetSetting(false, SettingsSaver::VIBRO);
  EXPECT_FALSE(SettingsSaver::SettingEnabled(SettingsSaver::VIBRO));
  // Writes a value that SetSetting has no way to express, to show that "not zero" is not enough.
  PlayerPrefs::SetInt(SettingsSaver::VIBRO, 2);
  EXPECT_FALSE(SettingsSaver::SettingEnabled(SettingsSaver::VIBRO));
  SettingsSaver::SetSetting(true, SettingsSaver::VIBRO);
  EXPECT_TRUE(SettingsSaver::SettingEnabled(SettingsSaver::VIBRO));
}

// Starts from the fresh defaults, so two level updates give 2, the first-play flag falls from 1 to
// 0, and one click gives 1.
TEST_F(ProfileStore, CountersAdvanceByOne) {
  ActivityManager::UpdatePlayerLevel();
  ActivityManager::UpdatePlayerLevel();
  ActivityManager::FirstTimePlayed();
  ActivityManager::UpdateRewardClickCount();
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 2);
  EXPECT_EQ(ActivityManager::FirstTimePlay(), 0);
  EXPECT_EQ(ActivityManager::TotalRewardClick(), 1);
}

// The flag matters only for slot 0, which is 2 on the first play and 31 later. Other slots are
// slot + 2, for example 23 gives 25.
TEST(SceneOrder, SlotScenesFollowTheRoundRule) {
  EXPECT_EQ(SceneNames::SlotSceneIndex(0, true), 2);
  EXPECT_EQ(SceneNames::SlotSceneIndex(0, false), 31);
  EXPECT_EQ(SceneNames::SlotSceneIndex(1, true), 3);
  EXPECT_EQ(SceneNames::SlotSceneIndex(23, false), 25);
  EXPECT_TRUE(SceneNames::IsOneOf("choose_car", SceneNames::LIFE_CHOICE_SCENES));
  EXPECT_FALSE(SceneNames::IsOneOf("birth_3", SceneNames::BIRTH_SCENES));
  EXPECT_TRUE(SceneNames::IsOneOf("soccer", SceneNames::BONUS_SCENES));
}

using ProfileAcrossRuns = testsupport::PersistentEngineTest;

// Covers each form a value is stored in: number, text, joined list, counter and switch.
TEST_F(ProfileAcrossRuns, ValuesWrittenInOneRunAreReadInTheNext) {
  PlayerSaver::SetProperty(PlayerSaver::SEX, 1);
  PlayerSaver::SetProperty(PlayerSaver::NAME, "Mika");
  PlayerSaver::SaveActiveWear({1, 3});
  ActivityManager::UpdatePlayerLevel();
  SettingsSaver::SetSetting(false, SettingsSaver::SOUND);
  Step();
  Restart();
  EXPECT_EQ(PlayerSaver::GetProperty(PlayerSaver::SEX), 1);
  EXPECT_EQ(PlayerSaver::GetStringProperty(PlayerSaver::NAME), "Mika");
  EXPECT_EQ(PlayerSaver::GetActiveWear(), (std::vector<int>{1, 3}));
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 1);
  EXPECT_FALSE(SettingsSaver::SettingEnabled(SettingsSaver::SOUND));
}

using UtilityComponents = testsupport::EngineTest;

TEST_F(UtilityComponents, LevelGeneratorLaysTenPiecesTenUnitsApart) {
  GameObject* piece = Make("piece");
  piece->SetActive(false);
  GameObject* gen = Make("gen");
  // The generator stays inactive until its template is set, so it cannot start without one.
  gen->SetActive(false);
  gen->AddComponent<LevelGenerator>()->_platformTemplate = piece;
  gen->SetActive(true);
  Step();
  std::vector<float> zs;
  // Clones are recognised by the "(Clone)" suffix, which leaves out the template itself. The list
  // is compared in root order, so the pieces must also be created from near to far: piece i lies
  // at z = 10 * i.
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name() == "piece(Clone)") {
      EXPECT_EQ(root->transform().parent(), nullptr);
      EXPECT_EQ(root->transform().position().x, 0.f);
      zs.push_back(root->transform().position().z);
    }
  EXPECT_EQ(zs, (std::vector<float>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

// Both stats are set to non-zero values first, since 0 is also what an unset property may read as.
TEST_F(UtilityComponents, FirstLevelResseterClearsTheStats) {
  PlayerSaver::SetProperty(PlayerSaver::INTELLIGENCE, 5);
  PlayerSaver::SetProperty(PlayerSaver::STRENGTH, 3);
  Make("r")->AddComponent<FirstLevelResseter>();
  Step();
  EXPECT_EQ(PlayerSaver::GetProperty(PlayerSaver::INTELLIGENCE), 0);
  EXPECT_EQ(PlayerSaver::GetProperty(PlayerSaver::STRENGTH), 0);
}

// A type of its own, so that no other singleton's instance can be found by this test.
struct Unique : Korvel::Internal::Scripts::Singleton<Unique> {};

TEST_F(UtilityComponents, SingletonFindsTheFirstActiveInstanceAndForgetsADestroyedOne) {
  EXPECT_EQ(Unique::instance(), nullptr);
  GameObject* hidden = Make("hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Unique>();
  EXPECT_EQ(Unique::instance(), nullptr) << "only active objects are looked at";
  Unique* a = Make("a")->AddComponent<Unique>();
  Unique* b = Make("b")->AddComponent<Unique>();
  EXPECT_EQ(Unique::instance(), a);
  // Takes effect at once, so the next lookup must notice that the instance it returned before is
  // gone and search again, which finds the second one.
  Object::DestroyImmediate(&a->gameObject());
  EXPECT_EQ(Unique::instance(), b);
}

}  // namespace
