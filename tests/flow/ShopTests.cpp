// The wardrobe shop of the age screen, played by its buttons and cells from the scene file; and the
// gift of the finish menu on the level frame.
#include <gtest/gtest.h>

#include <sstream>

#include "AdDoubles.h"
#include "EngineTest.h"
#include "FlowContent.h"
#include "UiTest.h"
#include "common/ActivityManager.h"
#include "common/GameEventHandler.h"
#include "common/ShopActivity.h"
#include "common/ShopEventHandler.h"
#include "flow/AgeLevelController.h"
#include "flow/GiftOpenButtons.h"
#include "flow/SettingInstaller.h"
#include "platform/content/ContentCheck.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"

using namespace engine;
using testsupport::ClickButton;
using testsupport::FindButton;

namespace {

// Plays the age screen through its scene paths, with doubles in place of the ad service. Coins,
// unlocks, the gift's fill and the level sit in PlayerPrefs, so a test can seed them before Open
// and the screen comes up showing them. The buttons change the same store, which is why the checks
// read ShopActivity directly.
class ShopScreen : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content_.Install("scenes/age_increase");
  }
  void Open(int level = 3) {
    // Stored before the load, because the scene's controller comes up during LoadNow and the step
    // after it.
    PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, level);
    LoadNow(1);
    // ASSERT leaves only this helper and not the test that called it; the message carries the
    // loader's own error.
    ASSERT_NE(FindObjectOfType<AgeLevelController>(), nullptr) << engine().lastLoadError();
    Step();
  }
  // A hidden object, one under a hidden parent and a path that finds nothing all give false, so
  // EXPECT_FALSE cannot tell a missing object from an inactive one.
  static bool Active(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go && go->activeInHierarchy();
  }
  static std::string Cell(const char* item) {
    // The list is searched as plain text, so item must be a whole name. Crown is found and gives
    // Shop/ItemsRoot/Page1/ShopItem_Crown; Ring is not and goes to Page2.
    const bool first = std::string("CapHelicopter HatCowboy StarGlasses CatEars Crown").find(item) != std::string::npos;
    return std::string("Shop/ItemsRoot/") + (first ? "Page1" : "Page2") + "/ShopItem_" + item;
  }
  // Raises the mediation's events by hand, the reward before the hidden event. With false only the
  // hidden event comes, as when an ad is closed early.
  static void WatchRewarded(bool toTheEnd) {
    IMediation& m = Services::Mediation();
    if (toTheEnd) m.OnRewardedAdReceivedRewardEvent.Raise("rewarded", AdReward{}, AdInfo{});
    m.OnRewardedAdHiddenEvent.Raise("rewarded", AdInfo{});
  }

  flowtest::FlowContent content_;
  flowtest::AdDoubles ads_;
};

// CapHelicopter is unlocked beforehand, so the purchase has to pass over it and take HatCowboy. At
// 249, one coin short, the tap is accepted but changes neither coins nor items.
TEST_F(ShopScreen, TheUnlockNeeds250CoinsAndTakesTheFirstLockedItem) {
  PlayerPrefs::SetInt(ShopActivity::COINS_KEY, 249);
  ShopActivity::UnlockItem(ItemType::CapHelicopter);
  Open();
  ASSERT_TRUE(ClickButton("ShopBtn"));
  ASSERT_TRUE(ClickButton("UnlockBtn"));
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 249);
  EXPECT_FALSE(ShopActivity::CheckItem(ItemType::HatCowboy));

  // Stored while the shop is already open: the price is compared with the coins held at the moment
  // of the tap, not with a count taken on opening.
  PlayerPrefs::SetInt(ShopActivity::COINS_KEY, 250);
  ASSERT_TRUE(ClickButton("UnlockBtn"));
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 0);
  EXPECT_TRUE(ShopActivity::CheckItem(ItemType::HatCowboy)) << "the first locked one in shop order";
  EXPECT_FALSE(ShopActivity::CheckItem(ItemType::StarGlasses));
  EXPECT_FALSE(Active(Cell("HatCowboy") + "/Lock"));
  EXPECT_TRUE(Active(Cell("HatCowboy") + "/New"));
  EXPECT_TRUE(testsupport::FindToggle(Cell("HatCowboy"))->CanBeTapped());
  EXPECT_EQ(GameObject::Find("CoinCounter/CoinsText")->GetComponent<Text>()->text(), "0");
}

// Opening twice must not add a second set of listeners. With 1000 coins one tap on unlock leaves
// 750 and one item; a doubled listener would leave 500 and unlock HatCowboy as well.
TEST_F(ShopScreen, ReopeningTheShopWiresEveryButtonOnce) {
  PlayerPrefs::SetInt(ShopActivity::COINS_KEY, 1000);
  Open();
  for (const char* off : {"UnlockBtn", "ShopBackBtn", "WatchAdBtn", "NextPageBtn"})
    EXPECT_FALSE(FindButton(off)->CanBeTapped()) << off << " waits off-screen while the shop is closed";
  ASSERT_TRUE(ClickButton("ShopBtn"));
  ASSERT_TRUE(ClickButton("ShopBackBtn"));
  ASSERT_TRUE(ClickButton("ShopBtn"));
  // The result is not checked, since it does not matter whether this tap lands, only that it wires
  // nothing again.
  ClickButton("ShopBtn");  // a second tap while open
  ASSERT_TRUE(ClickButton("UnlockBtn"));
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 750);
  EXPECT_TRUE(ShopActivity::CheckItem(ItemType::CapHelicopter));
  EXPECT_FALSE(ShopActivity::CheckItem(ItemType::HatCowboy));
  ASSERT_TRUE(ClickButton("NextPageBtn"));
  EXPECT_FALSE(Active("Shop/ItemsRoot/Page1"));
  EXPECT_TRUE(Active("Shop/ItemsRoot/Page2"));
  ASSERT_TRUE(ClickButton("WatchAdBtn"));
  // The whole list is compared, so a second request from the same tap would show up as a second
  // main_menu.
  EXPECT_EQ(ads_.rewarded.placements, std::vector<std::string>{"main_menu"});
}

TEST_F(ShopScreen, AWatchedRewardedAdPays200OnceAndAnEarlyCloseNothing) {
  Open();
  ASSERT_TRUE(ClickButton("ShopBtn"));
  WatchRewarded(true);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 200);
  // A hidden event without a new reward before it: the first reward has been used up and must not
  // be paid again.
  Services::Mediation().OnRewardedAdHiddenEvent.Raise("rewarded", AdInfo{});
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 200) << "once per reward";
  WatchRewarded(false);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 200);

  ASSERT_TRUE(ClickButton("ShopBackBtn"));
  WatchRewarded(true);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 200) << "a closed shop pays nothing";

  // A shop left open when the screen goes pays nothing later either.
  ASSERT_TRUE(ClickButton("ShopBtn"));
  // The mediation's events are reached without the scene, so a handler left subscribed by the old
  // screen would still be called by the ad below.
  LoadNow(6);
  WatchRewarded(true);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 200);
}

TEST_F(ShopScreen, TheNewMarkerGoesOnceTheItemIsSelectedAndStaysGone) {
  ShopActivity::UnlockItem(ItemType::Crown);
  Open();
  EXPECT_TRUE(Active(Cell("Crown") + "/New"));
  EXPECT_FALSE(Active(Cell("Crown") + "/Lock"));
  ASSERT_TRUE(ClickButton("ShopBtn"));
  std::vector<ItemType> selected;
  // The pair of this and &selected identifies the subscription, and Unsubscribe needs the same
  // pair.
  ShopEventHandler::onSelectItem.Subscribe(this, &selected, [&selected](ItemType t) { selected.push_back(t); });
  EXPECT_FALSE(testsupport::FindToggle(Cell("CatEars"))->Click()) << "a locked cell cannot be selected";
  EXPECT_TRUE(selected.empty());
  ASSERT_TRUE(testsupport::FindToggle(Cell("Crown"))->Click());
  // Taken off before the checks below can leave the test, because the handler writes into a local
  // vector.
  ShopEventHandler::onSelectItem.Unsubscribe(this, &selected);
  // Only the last notification counts, so an earlier one for another item would do no harm here.
  ASSERT_FALSE(selected.empty());
  EXPECT_EQ(selected.back(), ItemType::Crown);
  EXPECT_FALSE(ShopActivity::NewItem(ItemType::Crown));
  EXPECT_FALSE(Active(Cell("Crown") + "/New"));
  EXPECT_TRUE(Active(Cell("Crown") + "/Selected"));

  Open();  // the next visit
  // The cells are built anew by the load, so the marker stays away only if the stored state
  // remembers the selection.
  EXPECT_FALSE(Active(Cell("Crown") + "/New"));
}

// 300 coins would cover the price of 250, so it is the lack of a locked item that keeps them.
TEST_F(ShopScreen, WithEverythingUnlockedTheUnlockKeepsTheCoins) {
  for (int i = 1; i <= 9; ++i) ShopActivity::UnlockItem(static_cast<ItemType>(i));
  PlayerPrefs::SetInt(ShopActivity::COINS_KEY, 300);
  Open();
  ASSERT_TRUE(ClickButton("ShopBtn"));
  ASSERT_TRUE(ClickButton("UnlockBtn"));
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 300);
  EXPECT_TRUE(ShopActivity::AllItemUnlocked());
}

// Items have the values 1 to 9. Eight of them are not enough, and Ring completes the set although
// Empty itself is never unlocked.
TEST_F(ShopScreen, AllItemUnlockedIgnoresEmptyAndLogsItsAnswer) {
  for (int i = 1; i <= 8; ++i) ShopActivity::UnlockItem(static_cast<ItemType>(i));
  EXPECT_FALSE(ShopActivity::AllItemUnlocked());
  EXPECT_TRUE(log().Contains("All items unlocked : False"));
  ShopActivity::UnlockItem(ItemType::Ring);
  EXPECT_TRUE(ShopActivity::AllItemUnlocked());
  EXPECT_TRUE(log().Contains("All items unlocked : True"));
}

// The stored fill of 0.75 is topped up by this one finish, which opens the gift. Each pass then
// takes one way out: both empty the fill and lead to the age screen, but only get asks for an ad,
// unlocks the hat and wears it.
TEST_F(ShopScreen, TheFourthLevelOpensTheGiftAndGetWearsItOrSkipLosesIt) {
  content_.Install("");  // the age screen is not needed here
  for (bool get : {true, false}) {
    SCOPED_TRACE(get ? "get" : "skip");
    // Without the wipe the hat won in the first pass would still be unlocked in the second, and no
    // item would be left to give.
    PlayerPrefs::DeleteAll();
    ads_.rewarded.placements.clear();
    PlayerPrefs::SetFloat(ShopActivity::FILL_KEY, 0.75f);
    for (int i = 1; i <= 9; ++i)
      if (i != 6) ShopActivity::UnlockItem(static_cast<ItemType>(i));  // only the FocusHat is left
    PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, 4);
    LoadNow(6);
    AdvanceRealTime(2.1f);
    Tap();
    GameEventHandler::RaiseOnLevelFinish();
    AdvanceGameTime(2.1f);
    EXPECT_EQ(FindButton("NextLevelBtn"), nullptr) << "the gift takes the next-level buttons' place";
    // Polled for up to 180 steps; the times below count from the step that shows the gift.
    ASSERT_TRUE(StepUntil([] { return Active("GiftOpen"); }, 60 * 3));
    EXPECT_TRUE(Active("FocusHat")) << "the one item still locked";
    EXPECT_TRUE(Active("GlowRays"));
    const auto alpha = [](const char* button) {
      return GameObject::Find(button)->GetComponent<CanvasGroup>()->alpha();
    };
    AdvanceGameTime(0.55f);
    EXPECT_FLOAT_EQ(GameObject::Find("FocusHat")->transform().localScale().x, 1.f) << "the gift grows into view";
    EXPECT_FLOAT_EQ(alpha("GetGiftBtn"), 1.f);
    // Since the opening 0.55 + 1.9 = 2.45 s have passed and the skip is still invisible; at 3.05
    // s, after the next advance, it is fully shown.
    AdvanceGameTime(1.9f);
    EXPECT_FLOAT_EQ(alpha("SkipGiftBtn"), 0.f) << "the skip comes two seconds after the get button";
    AdvanceGameTime(0.6f);
    EXPECT_FLOAT_EQ(alpha("SkipGiftBtn"), 1.f);
    ASSERT_TRUE(ClickButton(get ? "GetGiftBtn" : "SkipGiftBtn"));
    EXPECT_EQ(ShopActivity::CheckItem(ItemType::FocusHat), get);
    EXPECT_EQ(ShopActivity::GetActiveWear(), get ? static_cast<int>(ItemType::FocusHat) : 0);
    EXPECT_FLOAT_EQ(ShopActivity::GetFillAmount(), 0.f);
    EXPECT_EQ(ads_.rewarded.placements,
              get ? std::vector<std::string>{"get_gift_on_finish"} : std::vector<std::string>{});
    EXPECT_FALSE(Active("GiftOpen"));
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "age_increase");
  }
}

// A settings asset too short for the strip: `lifegame check` names the file and the count needed, and
// the screen never reads past the list.
TEST_F(ShopScreen, AShortAgeSettingsAssetIsAContentFault) {
  testsupport::TempFolder folder;
  folder.Write("assets/flow/short_ages.json",
               R"({"type": "AgeLevelSettings", "LevelSettings": [{"LevelStartAge": 1}, {"LevelStartAge": 2}]})");
  // An icon is named by the strip's id, the child's path and the component type. All four resolve,
  // which leaves the short settings as the fault to report.
  folder.Write("scenes/age.json", R"({"objects": [
      {"id": "strip", "name": "Strip", "children": [{"name": "A", "components": [{"type": "Image"}]},
        {"name": "B", "components": [{"type": "Image"}]}, {"name": "C", "components": [{"type": "Image"}]},
        {"name": "D", "components": [{"type": "Image"}]}]},
      {"name": "AgeScreen", "components": [{"type": "AgeLevelController", "AgeLevelSettings": "asset:flow/short_ages",
        "_levelIcons": ["@strip/A:Image", "@strip/B:Image", "@strip/C:Image", "@strip/D:Image"]}]}]})");
  std::ostringstream out;
  EXPECT_EQ(content::RunCheck(folder.dir(), out), 1);
  EXPECT_THAT(out.str(), testing::HasSubstr("age.json"));
  EXPECT_THAT(out.str(), testing::HasSubstr("assets/flow/short_ages.json hold 2 LevelSettings entries"));
  EXPECT_THAT(out.str(), testing::HasSubstr("needs 26"));

  // At run time: slot 23 with two entries shows what it has and logs the fault once.
  PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, 23);
  // The controller gets only a pointer, so the settings must live through the steps below.
  AgeLevelSettings settings;
  settings.LevelSettings.resize(2);
  auto* age = Add<AgeLevelController>(Make("age"));
  age->AgeLevelSettings = &settings;
  for (int k = 0; k < 4; ++k) age->_levelIcons.push_back(Add<Image>(Make("icon")));
  Step();
  AdvanceGameTime(12.f);
  // Twelve seconds of frames and still one entry: the fault is not logged again on each frame.
  EXPECT_EQ(log().Count("needs 26"), 1);
}

// Both faults sit in one scene, and one run must report them both. The same goal is listed three
// times and counts as three, so entries are counted and not distinct objects.
TEST_F(ShopScreen, ShortSlotSettingsAndTooFewGoalsAreContentFaults) {
  testsupport::TempFolder folder;
  folder.Write("assets/flow/few.json", R"({"type": "LevelSettingsSO", "LevelInitSettings": [{"HasUI": true}]})");
  folder.Write("scenes/level.json", R"({"objects": [
      {"name": "Announcer", "components": [{"type": "SettingInstaller", "_levelSettingsSO": "asset:flow/few"}]},
      {"id": "g", "name": "Goal"},
      {"name": "Goals", "components": [{"type": "FinishLevel", "_finalSoccerGoals": ["@g", "@g", "@g"]}]}]})");
  std::ostringstream out;
  // Two faults and still 1: the return value is a verdict, not a count.
  EXPECT_EQ(content::RunCheck(folder.dir(), out), 1);
  EXPECT_THAT(out.str(), testing::HasSubstr("assets/flow/few.json hold 1 LevelInitSettings records"));
  EXPECT_THAT(out.str(), testing::HasSubstr("3 goals in _finalSoccerGoals; the balls need 8"));
}

}  // namespace
