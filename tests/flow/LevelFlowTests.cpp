// The road of the player through the scenes: boot routing, level start, the exit to the age screen,
// the advance, the announcer and the skip offer, through the engine with scenes made here.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "flow/ActivityManager.h"
#include "flow/DontDestroyThis.h"
#include "flow/GameEventHandler.h"
#include "flow/IRewardedAds.h"
#include "flow/LevelController.h"
#include "flow/LevelSequence.h"
#include "flow/SceneLoader.h"
#include "flow/SceneNames.h"
#include "flow/SettingInstaller.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ServiceHost.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {

// Stands in for the ad manager of the boot scene, which runs the boot routing when it starts.
struct BootRouter : Component {
  void Start() override { LevelSequence::RouteFromBoot(); }
};

// A rewarded-ad provider whose readiness and outcome the test decides.
struct FakeRewardedAds : IRewardedAds {
  bool ready = true;
  bool grant = false;  // run the reward at once when shown
  std::vector<std::string> placements;
  std::function<void()> pendingReward;
  void ShowRewardVideo(const std::string& placement, std::function<void()> reward) override {
    if (!ready) return;
    placements.push_back(placement);
    pendingReward = reward;
    if (grant && reward) reward();
  }
};

struct Progression {
  std::string status, level;
  friend bool operator==(const Progression&, const Progression&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Progression& p) { return o << p.status << ":" << p.level; }
};

class LevelFlow : public testsupport::PersistentEngineTest {
 protected:
  void SetUp() override {
    PersistentEngineTest::SetUp();
    LocalizationManager::ClearTables();
    LocalizationManager::LoadTable(
        R"({"code": "en", "name": "English", "terms": {"level_preview_1": "Birth", "level_preview_6": "Style",
            "level_preview_25": "A new life", "level_preview_30": "Soccer"}})",
        "test-en");
    LocalizationManager::SetLanguageCode("en", false);
    settings_.LevelInitSettings.resize(24);
    for (int s = 0; s < 24; ++s) settings_.LevelInitSettings[static_cast<std::size_t>(s)].InitSliderValue = s / 100.f;
    InstallBuildList();
    GameEventHandler::onLevelStarted.Subscribe(this, &starts_, [this] { ++starts_; });
    IRewardedAds::Register(&ads_);
  }

  void TearDown() override {
    IRewardedAds::Unregister(&ads_);
    GameEventHandler::onLevelStarted.Unsubscribe(this, &starts_);
    PersistentEngineTest::TearDown();
    LocalizationManager::ClearTables();
  }

  // A level scene: the frame the flow needs (installer with its announcer, loader).
  void BuildLevelScene() {
    GameObject* installer = GameObject::Create("installer");
    auto* si = installer->AddComponent<SettingInstaller>();
    GameObject* bg = GameObject::Create("announcer", &installer->transform());
    si->_announcerBg = bg->AddComponent<RectTransform>();
    si->_announcerTxt = GameObject::Create("title", &bg->transform())->AddComponent<Text>();
    si->_progressSlider = GameObject::Create("progress", &bg->transform())->AddComponent<Image>();
    si->_levelSettingsSO = &settings_;
    GameObject::Create("loader")->AddComponent<SceneLoader>();
  }

  void InstallBuildList() {
    std::vector<BuildEntry> list;
    list.push_back({"boot", [](Scene) {
                      GameObject* root = GameObject::Create("ads");
                      root->AddComponent<DontDestroyThis>();
                      root->AddComponent<LevelController>();
                      root->AddComponent<BootRouter>();
                    }});
    // The age screen carries an installer too: it must never be used there.
    list.push_back({std::string(SceneNames::AGE_INCREASE), [this](Scene) { BuildLevelScene(); }});
    for (int i = 2; i <= 32; ++i) {
      std::string name = "level_" + std::to_string(i);
      if (i >= 26 && i <= 30) name = std::string(SceneNames::BONUS_SCENES[static_cast<std::size_t>(i - 26)]);
      if (i == 32) name = std::string(SceneNames::FAMILY);
      list.push_back({name, [this](Scene) { BuildLevelScene(); }});
    }
    SetBuildList(std::move(list));
  }

  void Boot() {
    LoadNow(0);
    Step(2);  // the router starts, then its load happens at the end of that frame
  }

  std::vector<Progression> ProgressionEvents() const {
    std::vector<Progression> out;
    for (const ServiceCall& c : ServiceHost::Get().recorder().calls())
      if (c.service == "progression" && c.call == "progression")
        out.push_back({c.Field("status")->AsText(), c.Field("progression1")->AsText()});
    return out;
  }

  int ActiveIndex() const { return SceneManager::GetActiveScene().buildIndex(); }
  SceneLoader* Loader() const { return FindObjectOfType<SceneLoader>(); }

  // Closes the announcer: waits out its two seconds of real time and taps.
  void PassAnnouncer() {
    AdvanceRealTime(SettingInstaller::kAnnouncerMinShowSeconds);
    Tap();
  }

  LevelSettingsSO settings_;
  FakeRewardedAds ads_;
  int starts_ = 0;
};

TEST_F(LevelFlow, AFreshInstallPlaysTheFirstLevelAndAdvancesToTheSecond) {
  Boot();
  EXPECT_EQ(ActiveIndex(), 2);
  EXPECT_EQ(starts_, 1);
  EXPECT_TRUE(ProgressionEvents().empty()) << "start is reported three seconds after boot";
  AdvanceRealTime(3.1f);
  EXPECT_EQ(ProgressionEvents(), (std::vector<Progression>{{"start", "0"}}));

  PassAnnouncer();
  Loader()->LoadNextScene();
  EXPECT_EQ(ProgressionEvents().back(), (Progression{"complete", "0"}));
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "age_increase");
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 0) << "leaving a level never changes L";
  EXPECT_EQ(starts_, 1) << "the age screen never raises level started";
  EXPECT_EQ(Time::timeScale(), 1.f) << "nor runs its installer";

  LevelSequence::AdvanceToNextLevel();
  Step();
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 1);
  EXPECT_EQ(ActivityManager::FirstTimePlay(), 0);
  EXPECT_EQ(ActiveIndex(), 3);
  EXPECT_EQ(ProgressionEvents().back(), (Progression{"start", "1"}));
  EXPECT_EQ(starts_, 2);
}

TEST_F(LevelFlow, QuittingBeforeTheAdvanceBootsTheSameLevelAgain) {
  Boot();
  PassAnnouncer();
  Loader()->LoadNextScene();
  Step();
  Restart();
  InstallBuildList();
  Boot();
  EXPECT_EQ(ActiveIndex(), 2);
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 0);
}

TEST_F(LevelFlow, BootRoutingFollowsTheSlotRule) {
  struct Case {
    int level, firstPlay, index;
  };
  for (Case c : {Case{0, 1, 2}, Case{24, 0, 31}, Case{25, 0, 3}, Case{47, 0, 25}, Case{48, 0, 31}, Case{12, 1, 14}}) {
    SCOPED_TRACE(testing::Message() << "L=" << c.level << " firstplay=" << c.firstPlay);
    PlayerPrefs::SetInt("Levelnew_", c.level);
    PlayerPrefs::SetInt("firstplay", c.firstPlay);
    Boot();
    EXPECT_EQ(ActiveIndex(), c.index);
    Object::DestroyImmediate(GameObject::Find("ads"));  // the next case boots afresh
  }
}

TEST_F(LevelFlow, TheAdvanceFollowsTheSlotRuleAcrossRounds) {
  struct Case {
    int from, index;
  };
  for (Case c : {Case{0, 3}, Case{22, 25}, Case{23, 31}, Case{24, 3}, Case{47, 31}}) {
    SCOPED_TRACE(testing::Message() << "from L=" << c.from);
    PlayerPrefs::SetInt("Levelnew_", c.from);
    LevelSequence::AdvanceToNextLevel();
    Step();
    EXPECT_EQ(ActiveIndex(), c.index);
    EXPECT_EQ(ProgressionEvents().back(), (Progression{"start", std::to_string(c.from + 1)}));
  }
}

TEST_F(LevelFlow, TheNextRoundPopupGoesStraightToTheNewRoundWithoutReporting) {
  PlayerPrefs::SetInt("Levelnew_", 23);
  LevelSequence::StartNextRoundNow();
  Step();
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 24);
  EXPECT_EQ(ActivityManager::FirstTimePlay(), 1) << "this path leaves firstplay alone";
  EXPECT_EQ(ActiveIndex(), 31);
  EXPECT_EQ(ads_.placements, (std::vector<std::string>{"next_play_round_reward"}));
  EXPECT_FALSE(ads_.pendingReward) << "offered without a reward";
  EXPECT_TRUE(ProgressionEvents().empty());
}

TEST_F(LevelFlow, ReloadKeepsTheLevelAndStartsItAgain) {
  Boot();
  PassAnnouncer();
  Loader()->Reload();
  Step();
  EXPECT_EQ(ActiveIndex(), 2);
  EXPECT_EQ(starts_, 2);
  EXPECT_EQ(Time::timeScale(), 0.f) << "the reloaded level waits behind its announcer again";
}

TEST_F(LevelFlow, TheSkipOfferNamesTheLevelAndLeavesOnlyWhenRewarded) {
  int skipped = 0;
  GameEventHandler::onLevelSkiped.Subscribe(this, &skipped, [&] { ++skipped; });
  PlayerPrefs::SetInt("Levelnew_", 12);
  PlayerPrefs::SetInt("firstplay", 0);
  Boot();
  PassAnnouncer();

  ads_.ready = false;
  Loader()->SkipLevel();
  Step();
  EXPECT_EQ(skipped, 1) << "skipped is raised whether or not an ad could be shown";
  EXPECT_EQ(ActiveIndex(), 14) << "no ad: the player stays";
  EXPECT_TRUE(ads_.placements.empty());

  ads_.ready = true;
  Loader()->SkipLevel();
  EXPECT_EQ(ads_.placements, (std::vector<std::string>{"skip_level_ 12"}));
  Step(3);
  EXPECT_EQ(ActiveIndex(), 14) << "nothing until the ad grants its reward";
  ads_.pendingReward();
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "age_increase");
  EXPECT_EQ(ProgressionEvents().back(), (Progression{"complete", "12"}));
  EXPECT_EQ(skipped, 2);
  // A reward that arrives after its level is gone does nothing.
  ads_.pendingReward();
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "age_increase");
  GameEventHandler::onLevelSkiped.Unsubscribe(this, &skipped);
}

TEST_F(LevelFlow, TheAnnouncerFreezesTheGameUntilTheFirstTapAfterTwoRealSeconds) {
  PlayerPrefs::SetInt("Levelnew_", 5);
  PlayerPrefs::SetInt("firstplay", 0);
  Boot();
  SettingInstaller* si = SettingInstaller::I.get();
  ASSERT_NE(si, nullptr);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(si->_announcerTxt->text(), "Style");
  EXPECT_FLOAT_EQ(si->_progressSlider->fillAmount(), 0.05f);

  AdvanceRealTime(1.5f);
  Tap();
  EXPECT_EQ(Time::timeScale(), 0.f) << "a tap in the first two seconds does nothing";
  AdvanceRealTime(0.6f);
  EXPECT_TRUE(si->isAnnouncerShown());
  Tap();
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_TRUE(si->gameObject().activeSelf()) << "closing takes half a second";
  AdvanceGameTime(0.6f);
  EXPECT_FALSE(si->gameObject().activeSelf());
  EXPECT_NEAR(si->_announcerBg->transform().localScale().x, 0.f, 1e-5f);
}

TEST_F(LevelFlow, AnnouncerTitlesBySceneAndSlot) {
  struct Case {
    const char* scene;
    int level;
    bool firstPlay;
    const char* term;
  };
  const Case cases[] = {
      {"soccer", 5, false, "level_preview_30"},  {"soccer", 29, false, "level_preview_30"},
      {"mobile_watch", 3, false, "level_preview_27"}, {"run_with_pet", 3, false, "level_preview_26"},
      {"job_sleep", 3, false, "level_preview_28"},    {"premium_mobile", 3, false, "level_preview_29"},
      {"level_7", 5, false, "level_preview_6"},       {"level_2", 0, true, "level_preview_1"},
      {"level_31", 24, false, "level_preview_25"},    {"soccer", 48, false, "level_preview_25"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingInstaller::AnnouncerTerm(c.scene, c.level, c.firstPlay), c.term) << c.scene << " L=" << c.level;
}

TEST_F(LevelFlow, ABonusLevelShowsTheFillOfTheLevelJustFinished) {
  PlayerPrefs::SetInt("Levelnew_", 7);
  PlayerPrefs::SetInt("firstplay", 0);
  LoadNow(0);
  Step();
  LoadNow("soccer");
  Step();
  SettingInstaller* si = SettingInstaller::I.get();
  ASSERT_NE(si, nullptr);
  EXPECT_EQ(si->_announcerTxt->text(), "Soccer");
  EXPECT_FLOAT_EQ(si->_progressSlider->fillAmount(), 0.07f);
}

TEST_F(LevelFlow, LeavingAFrozenSceneDoesNotFreezeTheNext) {
  Boot();
  EXPECT_EQ(Time::timeScale(), 0.f);
  LoadNow(1);
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(LevelFlow, ASecondInstallerInTheSceneRemovesItself) {
  LoadNow(0);
  Step();
  SetBuildList({{"boot", nullptr}, {"age_increase", nullptr}, {"level", [this](Scene) {
                                                                 BuildLevelScene();
                                                                 GameObject::Create("extra")->AddComponent<SettingInstaller>();
                                                               }}});
  LoadNow(2);
  Step();
  EXPECT_EQ(FindObjectsOfType<SettingInstaller>().size(), 1u);
  EXPECT_EQ(SettingInstaller::I->gameObject().name(), "installer");
  EXPECT_NE(GameObject::Find("extra"), nullptr) << "only the component goes";
}

TEST_F(LevelFlow, LevelFailedIsReportedEvenWithNobodyListening) {
  PlayerPrefs::SetInt("Levelnew_", 4);
  GameEventHandler::RaiseOnLevelFailed();
  EXPECT_EQ(ProgressionEvents(), (std::vector<Progression>{{"fail", "4"}}));
}

// Listeners of a scene, subscribed while active.
struct FinishListener : Component {
  int heard = 0;
  Ref<GameObject> deactivateOnHear;
  void OnEnable() override { GameEventHandler::onLevelFinished.Subscribe(this, &FinishListener::OnFinish); }
  void OnDisable() override { GameEventHandler::onLevelFinished.Unsubscribe(this, &FinishListener::OnFinish); }
  void OnFinish() {
    ++heard;
    if (deactivateOnHear) deactivateOnHear->SetActive(false);
  }
};

TEST_F(LevelFlow, AListenerDeactivatedDuringARaiseStillHearsItButNoLaterOne) {
  auto* first = Make("first")->AddComponent<FinishListener>();
  auto* second = Make("second")->AddComponent<FinishListener>();
  first->deactivateOnHear = &second->gameObject();
  GameEventHandler::RaiseOnLevelFinish();
  EXPECT_EQ(second->heard, 1);
  GameEventHandler::RaiseOnLevelFinish();  // finish may be raised more than once
  EXPECT_EQ(first->heard, 2);
  EXPECT_EQ(second->heard, 1);
}

}  // namespace
