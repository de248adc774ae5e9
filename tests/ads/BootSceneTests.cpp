// The shipped boot scene: from a fresh save it routes to the first level and reports its start; a
// build list without the wanted level, or build settings without an ad unit, stop with a clear message.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "AdsTest.h"
#include "ads/NoInternet.h"
#include "ads/RateUsPopup.h"
#include "common/ActivityManager.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

// Boots the shipped content from scene index 0 and judges it by what can be observed from outside:
// the active scene index, the recorded service calls, the log and the opened URLs. A build list is
// installed, and any change to it or to the saved preferences is made, before index 0 loads,
// because the routing starts with that load.
class BootScene : public adstest::AdsTest {
 protected:
  // Joins status and first progression field of each recorded progression call, in recorded order,
  // so a start of level 0 reads "start:0".
  std::vector<std::string> Progressions() const {
    std::vector<std::string> out;
    for (const ServiceCall& c : Calls(ServiceName::kProgression, "progression"))
      out.push_back(c.Field("status")->AsText() + ":" + c.Field("progression1")->AsText());
    return out;
  }
};

TEST_F(BootScene, AFreshSaveReachesTheFirstLevelAndReportsItsStartThreeSecondsLater) {
  InstallShippedBoot();
  LoadNow(0);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "boot") << engine().lastLoadError();
  ASSERT_TRUE(StepUntil([&] { return ActiveIndex() == 2; }, 10)) << engine().lastLoadError();
  // The arrival is stamped while the report is still outstanding; it is the baseline for the
  // recorded call's time, which must fall 2.95 to 3.05 seconds later.
  const double arrived = Time::unscaledTimeAsDouble();
  EXPECT_TRUE(Progressions().empty());

  ASSERT_TRUE(StepUntil([&] { return !Progressions().empty(); }, 400));
  EXPECT_EQ(Progressions(), std::vector<std::string>{"start:0"});
  EXPECT_NEAR(Calls(ServiceName::kProgression, "progression")[0].time - arrived, 3.0, 0.05);

  // What the boot scene holds lives on in the level.
  ASSERT_TRUE(MaxAdsManager::instance);
  EXPECT_NE(FindObjectOfType<NoInternet>(), nullptr);
  EXPECT_EQ(FindObjectsOfType<MaxAdsManager>().size(), 1u);
  EXPECT_EQ(Count(ServiceName::kMediation, "initialize"), 1);

  // No identifier of the build reaches the log.
  AdvanceGameTime(8.f);
  for (const std::string& secret :
       {Build().sdkKey, Build().adUnits.interstitial, Build().adUnits.rewarded, Build().adUnits.banner}) {
    // Trailing blanks are cut so that a padded entry is still found when it is logged without
    // them: in "ab  " the last other character is at 1, which gives length 2 and "ab". Searching
    // for the padded text would miss it.
    std::string trimmed = secret.substr(0, secret.find_last_not_of(' ') + 1);
    for (const std::string& line : log().texts()) EXPECT_EQ(line.find(trimmed), std::string::npos) << line;
  }
}

// The age screen of the build asks the boot scene's manager for the banner, and at level 5 shows the
// rate-us window, whose store button opens the game's store page.
TEST_F(BootScene, TheAgeScreenReachesTheManagerForTheBannerAndShowsTheRateUsWindow) {
  InstallShippedBoot();
  const std::string root = adstest::ShippedContent();
  const auto shipped = content::BuildList::Read(root);
  ASSERT_GE(shipped.size(), 2u);
  // Entry 1 keeps its shipped name but builds its scene from the content root when it is loaded.
  // The lambda holds copies of the root and the scene path, so the stored entry does not depend on
  // this test's locals.
  engine().buildList()[1] = {shipped[1].name, [root, scene = shipped[1].scene](Scene) {
                               auto& db = content::AssetDatabase::Current();
                               db.SetRoot(root);
                               db.BuildScene(scene);
                             }};
  PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, 5);
  LoadNow(0);
  ASSERT_TRUE(StepUntil([&] { return MaxAdsManager::instance && Manager().AdsInit(); }));
  ASSERT_EQ(Count(ServiceName::kMediation, "create_banner"), 1);

  LoadNow(1);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "age_increase") << engine().lastLoadError();
  // Initialisation accounts for the first banner call, so the screen's own request shows as a rise
  // from 1 to 2.
  ASSERT_TRUE(StepUntil([&] { return Count(ServiceName::kMediation, "create_banner") == 2; }, 2000));
  EXPECT_EQ(AdEvents().back(), "banner:MainScreen");
  auto* rateUs = FindObjectOfType<RateUsPopup>();
  ASSERT_NE(rateUs, nullptr) << "shown at level 5";
  AdvanceGameTime(1.f);
  ASSERT_TRUE(rateUs->_storeBtn && rateUs->_storeBtn->Click());
  EXPECT_EQ(Application::openedURLs().back(), "market://details?id=" + Build().storePackageId);
  EXPECT_EQ(FindObjectOfType<RateUsPopup>(), nullptr) << "the store button closes the window";
}

TEST_F(BootScene, BootFollowsTheSavedLevel) {
  struct Case {
    int level, firstPlay, index;
  };
  // Level 5 lands on index 7, two past the level, but 24 and 47 land on 31 and 25, so the cases
  // pin more than a fixed offset. Level 24 appears twice because the first-play flag alone sends
  // it to index 2 instead.
  for (Case c : {Case{5, 0, 7}, Case{24, 0, 31}, Case{24, 1, 2}, Case{47, 0, 25}}) {
    Restart();
    Configure([](ServiceSettings&) {});
    // The preference store outlives Restart, so both keys are written for every case; otherwise
    // the flag set for the third case would still be 1 in the fourth.
    PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, c.level);
    PlayerPrefs::SetInt(ActivityManager::FIRST_PLAY_KEY, c.firstPlay);
    InstallShippedBoot();
    LoadNow(0);
    ASSERT_TRUE(StepUntil([&] { return ActiveIndex() != 0; }, 10));
    EXPECT_EQ(ActiveIndex(), c.index) << "level " << c.level;
  }
}

TEST_F(BootScene, ALevelMissingFromTheBuildListIsNamedAndTheBootSceneStays) {
  InstallShippedBoot();
  engine().buildList().resize(2);  // nothing at index 2
  LoadNow(0);
  Step(3);
  EXPECT_EQ(ActiveIndex(), 0);
  EXPECT_TRUE(log().Contains("build index 2")) << "the wanted index is named";
}

TEST_F(BootScene, BuildSettingsWithoutAnAdUnitStopStartUpNamingTheFileAndTheEntry) {
  testsupport::TempFolder folder;
  const std::string shipped = adstest::ShippedContent();
  folder.Write("build_list.json", R"({"scenes": [{"name": "boot", "scene": "scenes/boot"}]})");
  folder.Write("scenes/boot.json", testsupport::ReadFile(std::filesystem::path(shipped) / "scenes/boot.json"));
  for (const char* asset : {"assets/Korvel/Settings.json", "assets/Korvel/Notifications.json"})
    folder.Write(asset, testsupport::ReadFile(std::filesystem::path(shipped) / asset));
  // The last two arguments keep exceptions on, so broken JSON fails the test, and let the parser
  // skip comments in the settings file.
  auto settings = nlohmann::json::parse(testsupport::ReadFile(std::filesystem::path(shipped) / "settings/build.json"),
                                        nullptr, true, true);
  settings["mediation"]["ad_units"].erase("banner");
  folder.Write("settings/build.json", settings.dump(2));

  content::BuildList::Install(folder.dir());
  LoadNow(0);
  Step(3);
  const std::string file = folder.File("settings/build.json");
  EXPECT_TRUE(log().Contains(file + ": /mediation/ad_units/banner: missing")) << testing::PrintToString(log().texts());
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(ActiveIndex(), 0) << "no routing";
  EXPECT_EQ(Count(ServiceName::kMediation, "initialize"), 0) << "the SDK is not started with a partial setup";
  EXPECT_EQ(Count(ServiceName::kMediation, "set_sdk_key"), 0);
}

}  // namespace
