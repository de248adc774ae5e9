// A level played on the shipped level frame, by the buttons a player taps: the announcer, the finish
// menu of a plain level and of a birth, the failed screen.
#include <gtest/gtest.h>

#include "AdDoubles.h"
#include "EngineTest.h"
#include "FlowContent.h"
#include "UiTest.h"
#include "common/ActivityManager.h"
#include "common/GameEventHandler.h"
#include "common/PlayerSaver.h"
#include "common/ShopActivity.h"
#include "flow/SettingInstaller.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ServiceHost.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ShineEffect.h"

using namespace engine;
using testsupport::ClickButton;
using testsupport::FindButton;

namespace {

// Fixture that enters levels by storing the player level and loading the scene directly, without
// the boot scene. The installed content supplies the scenes, and the ad doubles record the
// placements asked for.
class LevelFrame : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content_.Install();
  }

  // Enters the level of player level L (its slot's scene).
  void Enter(int level) {
    // Writes the stored level and flag before the load, because the scene reads them as it starts.
    // Level 4 loads index 6, level 0 counts as a first play and loads 2, and level 24 is slot 0 of
    // a later round and loads 31.
    PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, level);
    PlayerPrefs::SetInt(ActivityManager::FIRST_PLAY_KEY, level == 0 ? 1 : 0);
    const int slot = level % 24;
    LoadNow(slot == 0 && level > 0 ? 31 : slot + 2);
    // A failed ASSERT leaves only this helper, so the calling test still runs on; the load error
    // in the message explains what follows.
    ASSERT_TRUE(SettingInstaller::I) << engine().lastLoadError();
  }

  void PassAnnouncer() {
    // The extra 0.1 second keeps the tap clear of the two-second limit. The 0.6 seconds of game
    // time after it outlast the half-second closing, so the buttons can be reached when this
    // returns.
    AdvanceRealTime(SettingInstaller::kAnnouncerMinShowSeconds + 0.1f);
    Tap();
    AdvanceGameTime(0.6f);
  }

  // An object that cannot be found counts as inactive. A check for false therefore cannot tell a
  // hidden object from a misspelt name.
  static bool Active(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go && go->activeInHierarchy();
  }

  // Wins the level and waits for the finished screen.
  void Win() {
    GameEventHandler::RaiseOnLevelFinish();
    // Just past the two seconds that the finished screen waits.
    AdvanceGameTime(2.05f);
  }

  // Counts the recorded calls in which one field has the given text. Calls without that field are
  // passed over and not read.
  int Count(const std::string& service, const std::string& call, const std::string& field, const std::string& value) {
    int n = 0;
    for (const ServiceCall& c : ServiceHost::Get().recorder().calls())
      if (c.service == service && c.call == call && c.Field(field) && c.Field(field)->AsText() == value) ++n;
    return n;
  }

  flowtest::FlowContent content_;
  flowtest::AdDoubles ads_;
};

TEST_F(LevelFrame, TheSettingsButtonStaysOutOfReachWhileTheAnnouncerHoldsTheGame) {
  Enter(4);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(FindButton("SettingsBtn"), nullptr);
  AdvanceRealTime(SettingInstaller::kAnnouncerMinShowSeconds + 0.1f);
  EXPECT_EQ(FindButton("SettingsBtn"), nullptr) << "frozen until the first tap";
  Tap();
  AdvanceGameTime(0.6f);
  EXPECT_EQ(Time::timeScale(), 1.f);
  ASSERT_TRUE(ClickButton("SettingsBtn"));
  Step();
  EXPECT_EQ(Time::timeScale(), 0.f);
  ASSERT_TRUE(ClickButton("CloseSettingsBtn"));
  // Real time is used because the open settings hold the game at time scale 0.
  AdvanceRealTime(0.5f);
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(LevelFrame, APlainLevelEndsInTheRewardAndLeavesForTheAgeScreen) {
  Enter(4);  // slot 4, "crowd_friends"
  PassAnnouncer();
  GameEventHandler::RaiseOnLevelFinish();
  AdvanceGameTime(1.9f);
  EXPECT_FALSE(Active("FinishedScreen")) << "the finished screen waits two seconds";
  // Brings the total to 2.05 seconds, just over the wait.
  AdvanceGameTime(0.15f);
  ASSERT_TRUE(Active("FinishedScreen"));
  EXPECT_FALSE(Active("ChoiceButtons"));
  EXPECT_TRUE(Active("RewardPanel"));
  EXPECT_TRUE(Active("GiftProgress"));
  EXPECT_TRUE(Active("NextLevelButtons"));
  // One win fills a quarter of the gift, starting from nothing.
  EXPECT_FLOAT_EQ(ShopActivity::GetFillAmount(), 0.25f);
  EXPECT_EQ(GameObject::Find("CoinsCount")->GetComponent<Text>()->text(), "20");
  EXPECT_EQ(GameObject::Find("CoinsCountMultiplyed")->GetComponent<Text>()->text(), "100");
  // The rewarded offer's button shines, sweep after sweep.
  auto* shine = GameObject::Find("MultiplyCoinsBtn")->GetComponent<ShineEffect>();
  ASSERT_NE(shine, nullptr);
  const float shineAt = shine->location();
  AdvanceGameTime(0.5f);
  // Two things are checked: that the shine has moved, and that its tween is still running after
  // half a second.
  EXPECT_NE(shine->location(), shineAt);
  EXPECT_TRUE(tween::IsTweening(*shine));

  // A second finish schedules the screen again; nothing changes.
  GameEventHandler::RaiseOnLevelFinish();
  AdvanceGameTime(2.1f);
  // A second reward would make this 0.5.
  EXPECT_FLOAT_EQ(ShopActivity::GetFillAmount(), 0.25f);
  EXPECT_TRUE(Active("NextLevelButtons"));

  ASSERT_TRUE(ClickButton("NextLevelBtn"));
  // The 20 coins are stored by the plain button; the 100 on the other label is the multiplied
  // offer, which was not taken.
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 20);
  EXPECT_EQ(ads_.interstitial.placements, std::vector<std::string>{"level_completed"});
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "age_increase");
  // One complete event although the finish was raised twice, because it is sent on leaving the
  // level and not on finishing it. L stays 4 for the same reason: only the advance from the age
  // screen raises it.
  EXPECT_EQ(Count("progression", "progression", "status", "complete"), 1);
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 4);
}

// L stays at 5 for all loads, so only the scene differs. Index 7 is slot 5's own scene and serves
// as the counter-check that its record does have a slider.
TEST_F(LevelFrame, ABonusLevelShowsNoSliderWhateverTheSlotsRecord) {
  PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, 5);  // slot 5 has a slider
  PlayerPrefs::SetInt(ActivityManager::FIRST_PLAY_KEY, 0);
  for (int bonus = 26; bonus <= 30; ++bonus) {
    LoadNow(bonus);
    SCOPED_TRACE(SceneManager::GetActiveScene().name());
    PassAnnouncer();
    EXPECT_FALSE(Active("OneSideSlider"));
  }
  LoadNow(7);  // the slot's own scene
  PassAnnouncer();
  EXPECT_TRUE(Active("OneSideSlider"));
}

TEST_F(LevelFrame, AGiftLeftUnopenedWhenTheAppClosedStartsAgainFromNothing) {
  // 0.96 is treated as full, just like 1. The fill drops to 0 before the win adds its quarter, so
  // the result is 0.25 and not 1.21 or 1.25.
  for (float stored : {1.f, 0.96f}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetFloat(ShopActivity::FILL_KEY, stored);
    Enter(4);
    PassAnnouncer();
    Win();
    EXPECT_FLOAT_EQ(ShopActivity::GetFillAmount(), 0.25f);
    AdvanceGameTime(2.1f);
    EXPECT_FALSE(Active("GiftOpen"));
    EXPECT_TRUE(Active("NextLevelButtons"));
  }
}

TEST_F(LevelFrame, WithEveryItemUnlockedTheGiftStaysAwayAndTheNextButtonsCome) {
  for (int i = 1; i <= 9; ++i) ShopActivity::UnlockItem(static_cast<ItemType>(i));
  // One more quarter would complete the gift, so it would open here if any item were left to give.
  PlayerPrefs::SetFloat(ShopActivity::FILL_KEY, 0.75f);
  Enter(4);
  PassAnnouncer();
  Win();
  EXPECT_TRUE(Active("RewardPanel"));
  EXPECT_FALSE(Active("GiftProgress")) << "no gift to fill";
  AdvanceGameTime(2.1f);
  EXPECT_FALSE(Active("GiftOpen"));
  EXPECT_TRUE(Active("NextLevelButtons"));
}

TEST_F(LevelFrame, BirthAsksForTheChoiceThenTheNameThenShowsTheReward) {
  Enter(0);  // "birth_1"
  PassAnnouncer();
  Win();
  EXPECT_TRUE(Active("ChoiceButtons"));
  EXPECT_FALSE(Active("NamePanel"));
  EXPECT_FALSE(Active("RewardPanel"));
  // The question drops in and the two buttons slide in from the sides, crossing over.
  AdvanceGameTime(0.5f);
  // Looks the object up by name on each call and reads its position relative to its anchor.
  const auto anchored = [](const char* name) {
    return GameObject::Find(name)->GetComponent<RectTransform>()->anchoredPosition();
  };
  EXPECT_FLOAT_EQ(anchored("ChoiceText").y, -250.f);
  EXPECT_FLOAT_EQ(anchored("ChoiceYesBtn").x, 75.f);
  EXPECT_FLOAT_EQ(anchored("ChoiceRestartBtn").x, -75.f);

  ASSERT_TRUE(ClickButton("ChoiceYesBtn"));
  EXPECT_FALSE(Active("ChoiceButtons"));
  EXPECT_TRUE(Active("NamePanel"));
  EXPECT_FALSE(Active("RewardPanel"));

  // Apply with an empty field: the placeholder becomes the name, and a double tap names only once.
  ASSERT_TRUE(ClickButton("ApplyNameBtn"));
  // The result is ignored on purpose: by then the button may be out of reach, and what matters is
  // that a second tap has no effect.
  ClickButton("ApplyNameBtn");
  EXPECT_EQ(PlayerSaver::GetStringProperty(PlayerSaver::NAME), "Jane");
  EXPECT_TRUE(Active("RewardPanel"));
  // Applying twice would give 0.5.
  EXPECT_FLOAT_EQ(ShopActivity::GetFillAmount(), 0.25f) << "the reward ran once";
  AdvanceGameTime(0.6f);
  EXPECT_FALSE(Active("NamePanel"));
  EXPECT_TRUE(Active("NextLevelButtons"));
  EXPECT_EQ(Count("progression", "design", "event_id", "Jane"), 1);
}

// Level 21 loads index 23, a choice scene that asks for no name, so accepting leads to the reward
// and the next buttons at once, with no time passing.
TEST_F(LevelFrame, AcceptingAChoiceOutsideTheBirthsGoesStraightToTheReward) {
  Enter(21);  // "choose_house"
  PassAnnouncer();
  Win();
  ASSERT_TRUE(ClickButton("ChoiceYesBtn"));
  EXPECT_FALSE(Active("NamePanel"));
  EXPECT_TRUE(Active("RewardPanel"));
  EXPECT_TRUE(Active("NextLevelButtons"));
}

TEST_F(LevelFrame, RestartingAChoiceOffersTheAdAndPlaysTheLevelAgain) {
  Enter(3);  // "choose_style"
  PassAnnouncer();
  Win();
  ASSERT_TRUE(ClickButton("ChoiceRestartBtn"));
  EXPECT_EQ(ads_.rewarded.placements, std::vector<std::string>{"not_like_choice"});
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "choose_style");
  // Tells a real reload from staying put, as the scene name alone would be the same in both cases.
  EXPECT_FALSE(Active("FinishedScreen"));
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 3);
}

TEST_F(LevelFrame, TheFailedScreenRetriesTheLevelAndAWinAfterTheLossChangesNothing) {
  Enter(6);
  PassAnnouncer();
  GameEventHandler::RaiseOnLevelFailed();
  EXPECT_TRUE(Active("FailedScreen"));
  GameEventHandler::RaiseOnLevelFinish();  // a finish line reached after a time-out
  // Longer than the two-second wait, so a finished screen scheduled by the late win would have
  // appeared by now.
  AdvanceGameTime(2.1f);
  EXPECT_TRUE(Active("FailedScreen"));
  EXPECT_FALSE(Active("FinishedScreen"));
  ASSERT_TRUE(ClickButton("RetryBtn"));
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "school_football");
  EXPECT_FALSE(Active("FailedScreen"));
}

}  // namespace
