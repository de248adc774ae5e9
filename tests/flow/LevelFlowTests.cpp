// The road of the player through the scenes: boot routing, level start, the exit to the age screen,
// the advance, the announcer and the skip offer, through the engine with scenes made here.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "common/ActivityManager.h"
#include "common/GameEventHandler.h"
#include "common/IRewardedAds.h"
#include "common/SceneNames.h"
#include "flow/DontDestroyThis.h"
#include "flow/LevelController.h"
#include "flow/LevelSequence.h"
#include "flow/SceneLoader.h"
#include "flow/SettingInstaller.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/services/ServiceHost.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"
#include "sdk/GadsmeInit.h"

using namespace engine;

namespace {

// Stands in for the ad manager of the boot scene, which runs the boot routing when it starts.
struct BootRouter : Component {
  void Start() override { LevelSequence::RouteFromBoot(); }
};

// A rewarded-ad provider whose readiness and outcome the test decides.
struct FakeRewardedAds : IRewardedAds {
  // When this is false a show returns before recording anything, so neither the placement nor the
  // reward is kept.
  bool ready = true;
  bool grant = false;  // run the reward at once when shown
  std::vector<std::string> placements;
  // The reward of the last show that went through. It is not cleared when called, so a test can
  // grant it late or twice, and it is empty when the caller offered no reward.
  std::function<void()> pendingReward;
  void ShowRewardVideo(const std::string& placement, std::function<void()> reward) override {
    if (!ready) return;
    placements.push_back(placement);
    pendingReward = reward;
    if (grant && reward) reward();
  }
};

// One reported progression event, with the level kept as the text that was sent. The stream
// operator makes a failed comparison print as "start:0".
struct Progression {
  std::string status, level;
  friend bool operator==(const Progression&, const Progression&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Progression& p) { return o << p.status << ":" << p.level; }
};

// Fixture with a full list of small scenes, a fake ad provider and a counter of level starts. Its
// persistent base lets a test call Restart and read the stored values in the next run.
class LevelFlow : public testsupport::PersistentEngineTest {
 protected:
  void SetUp() override {
    PersistentEngineTest::SetUp();
    // Earlier tables are dropped first, so the titles can come only from the four terms loaded
    // here.
    LocalizationManager::ClearTables();
    LocalizationManager::LoadTable(
        R"({"code": "en", "name": "English", "terms": {"level_preview_1": "Birth", "level_preview_6": "Style",
            "level_preview_25": "A new life", "level_preview_30": "Soccer"}})",
        "test-en");
    LocalizationManager::SetLanguageCode("en", false);
    // One record for each of the 24 slots, with the slot number over 100 as its fill. A slider at
    // 0.05 therefore shows that the record of slot 5 was used.
    settings_.LevelInitSettings.resize(24);
    for (int s = 0; s < 24; ++s) settings_.LevelInitSettings[static_cast<std::size_t>(s)].InitSliderValue = s / 100.f;
    InstallBuildList();
    // The pair of this fixture and the address of the counter identifies the subscription;
    // TearDown must pass the same pair to remove it.
    GameEventHandler::onLevelStarted.Subscribe(this, &starts_, [this] { ++starts_; });
    IRewardedAds::Register(&ads_);
  }

  // The ad provider and the counter are members of the fixture, so both are taken out of the
  // static registries before the fixture itself is destroyed.
  void TearDown() override {
    IRewardedAds::Unregister(&ads_);
    GameEventHandler::onLevelStarted.Unsubscribe(this, &starts_);
    PersistentEngineTest::TearDown();
    LocalizationManager::ClearTables();
  }

  // A level scene: the frame the flow needs (installer with its announcer, loader).
  GameObject* BuildLevelScene() {
    // The installer is the parent of the announcer, which in turn holds the title and the progress
    // image. Tests rely on this when they check that closing the announcer deactivates the
    // installer's object.
    GameObject* installer = GameObject::Create("installer");
    auto* si = installer->AddComponent<SettingInstaller>();
    GameObject* bg = GameObject::Create("announcer", &installer->transform());
    si->_announcerBg = bg->AddComponent<RectTransform>();
    si->_announcerTxt = GameObject::Create("title", &bg->transform())->AddComponent<Text>();
    si->_progressSlider = GameObject::Create("progress", &bg->transform())->AddComponent<Image>();
    si->_levelSettingsSO = &settings_;
    GameObject::Create("loader")->AddComponent<SceneLoader>();
    return installer;
  }

  // The position in the list is the build index, so the order matters: 0 is boot, 1 the age
  // screen, and 2 to 32 the levels. Indices 26 to 30 take the bonus names, for example 28 gets
  // BONUS_SCENES[2], and 32 is the family scene.
  void InstallBuildList() {
    std::vector<BuildEntry> list;
    list.push_back({"boot", [](Scene) {
                      GameObject* root = GameObject::Create("ads");
                      // Keeps this root, and with it the LevelController, alive when the router
                      // loads the first level. Tests that boot several times have to destroy "ads"
                      // themselves.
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

  // Reads the whole recording since the engine started, in order, so tests compare either the full
  // list or its last entry. The call name is checked as well as the service, because other calls,
  // such as design events, go through the same service.
  std::vector<Progression> ProgressionEvents() const {
    std::vector<Progression> out;
    for (const ServiceCall& c : ServiceHost::Get().recorder().calls())
      if (c.service == "progression" && c.call == "progression")
        out.push_back({c.Field("status")->AsText(), c.Field("progression1")->AsText()});
    return out;
  }

  int ActiveIndex() const { return SceneManager::GetActiveScene().buildIndex(); }
  // Looked up on each use, since every level load brings a new loader and a kept pointer would
  // outlive its scene.
  SceneLoader* Loader() const { return FindObjectOfType<SceneLoader>(); }

  // Closes the announcer: waits out its two seconds of real time and taps.
  void PassAnnouncer() {
    // Real time is needed here, because game time stands still while the announcer is up. The
    // helper does not wait for the closing animation, but the time scale is back to 1 right after
    // the tap.
    AdvanceRealTime(SettingInstaller::kAnnouncerMinShowSeconds);
    Tap();
  }

  LevelSettingsSO settings_;
  FakeRewardedAds ads_;
  int starts_ = 0;
};

// Follows one full round trip: boot, level, age screen, next level. The stored level L changes
// only at the advance, so the level reported as complete and the one started next differ by one.
TEST_F(LevelFlow, AFreshInstallPlaysTheFirstLevelAndAdvancesToTheSecond) {
  Boot();
  EXPECT_EQ(ActiveIndex(), 2);
  EXPECT_EQ(starts_, 1);
  EXPECT_TRUE(ProgressionEvents().empty()) << "start is reported three seconds of game time after boot";
  AdvanceRealTime(3.1f);
  EXPECT_TRUE(ProgressionEvents().empty()) << "game time stands still behind the announcer";
  Tap();  // the first tap after two seconds ends the freeze
  AdvanceGameTime(2.9f);
  EXPECT_TRUE(ProgressionEvents().empty());
  AdvanceGameTime(0.2f);
  EXPECT_EQ(ProgressionEvents(), (std::vector<Progression>{{"start", "0"}}));

  // The complete event is sent inside the call, while the scene changes only in the next step;
  // that is why it is checked before Step.
  Loader()->LoadNextScene();
  EXPECT_EQ(ProgressionEvents().back(), (Progression{"complete", "0"}));
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "age_increase");
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 0) << "leaving a level never changes L";
  EXPECT_EQ(starts_, 1) << "the age screen never raises level started";
  EXPECT_EQ(Time::timeScale(), 1.f) << "nor runs its installer";

  // Unlike the boot, which delays its report by three seconds of game time, the advance has its
  // start event recorded by the end of the next step.
  LevelSequence::AdvanceToNextLevel();
  Step();
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 1);
  EXPECT_EQ(ActivityManager::FirstTimePlay(), 0);
  EXPECT_EQ(ActiveIndex(), 3);
  EXPECT_EQ(ProgressionEvents().back(), (Progression{"start", "1"}));
  EXPECT_EQ(starts_, 2);
}

// Leaving for the age screen stores nothing that moves the player on. After the restart L is still
// 0 and firstplay still 1, so slot 0 leads to index 2 again and not to 31.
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

// The slot is L modulo 24 and its scene is slot + 2, so L=47 gives slot 23 and index 25. Slot 0 is
// the exception: index 2 on the first play, 31 afterwards, as for L=24 and L=48. For other slots
// firstplay makes no difference, as L=12 shows.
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

// The slot is worked out from the raised level: from 22 the new L is 23 and the index 25, while
// from 23 it is 24, slot 0, index 31. The reported level is the full L and not the slot, so the
// last case reports "48".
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

// Index 31 is reached although firstplay is still 1, a flag that would send slot 0 to index 2
// under the ordinary rule. The popup's path must therefore not depend on that flag.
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

// The announcer is passed first so that the time scale is 1 before the reload. The 0 at the end
// can then only come from the new scene's installer.
TEST_F(LevelFlow, ReloadKeepsTheLevelAndStartsItAgain) {
  Boot();
  PassAnnouncer();
  Loader()->Reload();
  Step();
  EXPECT_EQ(ActiveIndex(), 2);
  EXPECT_EQ(starts_, 2);
  EXPECT_EQ(Time::timeScale(), 0.f) << "the reloaded level waits behind its announcer again";
}

// Raising the skipped event and leaving the level are separate: the event comes with each offer,
// the exit only with the reward. L=12 is slot 12, hence index 14 throughout.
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
  // The placement text has a blank between the prefix and the level, and this comparison is exact.
  EXPECT_EQ(ads_.placements, (std::vector<std::string>{"skip_level_ 12"}));
  Step(3);
  EXPECT_EQ(ActiveIndex(), 14) << "nothing until the ad grants its reward";
  ads_.pendingReward();
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "age_increase");
  EXPECT_EQ(ProgressionEvents().back(), (Progression{"complete", "12"}));
  // Still two, one for each offer: granting the reward does not raise the event again.
  EXPECT_EQ(skipped, 2);
  // A reward that arrives after its level is gone does nothing.
  ads_.pendingReward();
  // A load takes effect during a step, so without this one a scene change wrongly asked for by the
  // late reward would go unseen.
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "age_increase");
  // The key and the captured counter are locals of this test, so the listener has to go before
  // they do.
  GameEventHandler::onLevelSkiped.Unsubscribe(this, &skipped);
}

// L=5 is slot 5, whose title term is number 6 (slot + 1) and whose fill is 0.05.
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
  // Makes 2.1 seconds in all. The early tap does not restart the wait, otherwise the next tap
  // would come after only 0.6 seconds and be ignored.
  AdvanceRealTime(0.6f);
  EXPECT_TRUE(si->isAnnouncerShown());
  Tap();
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_TRUE(si->gameObject().activeSelf()) << "closing takes half a second";
  AdvanceGameTime(0.6f);
  EXPECT_FALSE(si->gameObject().activeSelf());
  EXPECT_NEAR(si->_announcerBg->transform().localScale().x, 0.f, 1e-5f);
}

// Three rules in order of strength. Slot 0 after the first play gives term 25 whatever the scene,
// as for "soccer" at L=48. Then a bonus scene gives its own term, 26 to 30, even when the slot has
// another, as at L=29. Otherwise the term is slot + 1, so L=5 gives 6.
TEST_F(LevelFlow, AnnouncerTitlesBySceneAndSlot) {
  struct Case {
    const char* scene;
    int level;
    bool firstPlay;
    const char* term;
  };
  const Case cases[] = {
      {"soccer", 5, false, "level_preview_30"},       {"soccer", 29, false, "level_preview_30"},
      {"mobile_watch", 3, false, "level_preview_27"}, {"run_with_pet", 3, false, "level_preview_26"},
      {"job_sleep", 3, false, "level_preview_28"},    {"premium_mobile", 3, false, "level_preview_29"},
      {"level_7", 5, false, "level_preview_6"},       {"level_2", 0, true, "level_preview_1"},
      {"level_31", 24, false, "level_preview_25"},    {"soccer", 48, false, "level_preview_25"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingInstaller::AnnouncerTerm(c.scene, c.level, c.firstPlay), c.term) << c.scene << " L=" << c.level;
}

// Title and fill have different sources in a bonus scene: the title follows the scene name, the
// fill follows the stored level. L=7 gives slot 7 and 0.07.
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

// The time scale is global and outlives the scene that set it to 0, so it has to be restored when
// that scene goes. The age screen at index 1 has an installer as well, which must not freeze the
// game again.
TEST_F(LevelFlow, LeavingAFrozenSceneDoesNotFreezeTheNext) {
  Boot();
  EXPECT_EQ(Time::timeScale(), 0.f);
  LoadNow(1);
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(LevelFlow, ASecondInstallerInTheSceneRemovesItself) {
  LoadNow(0);
  Step();
  // The two empty entries keep the level at index 2. The second installer is created after the
  // first, so the first is the one expected to stay.
  SetBuildList(
      {{"boot", nullptr}, {"age_increase", nullptr}, {"level", [this](Scene) {
                                                        BuildLevelScene();
                                                        GameObject::Create("extra")->AddComponent<SettingInstaller>();
                                                      }}});
  LoadNow(2);
  EXPECT_EQ(Time::timeScale(), 0.f) << "the extra one's removal must not unfreeze the announcer";
  // The time scale is checked on both sides of this frame, so a removal completed during the step
  // is covered too.
  Step();
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(FindObjectsOfType<SettingInstaller>().size(), 1u);
  EXPECT_EQ(SettingInstaller::I->gameObject().name(), "installer");
  EXPECT_NE(GameObject::Find("extra"), nullptr) << "only the component goes";
}

// The raise itself does the reporting: no scene is loaded and nobody has subscribed.
TEST_F(LevelFlow, LevelFailedIsReportedEvenWithNobodyListening) {
  PlayerPrefs::SetInt("Levelnew_", 4);
  GameEventHandler::RaiseOnLevelFailed();
  EXPECT_EQ(ProgressionEvents(), (std::vector<Progression>{{"fail", "4"}}));
}

// Listeners of a scene, subscribed while active.
struct FinishListener : Component {
  int heard = 0;
  Ref<GameObject> deactivateOnHear;
  // Subscribing here and unsubscribing in OnDisable ties listening to the active state, so
  // SetActive(false) removes a listener even in the middle of a raise.
  void OnEnable() override { GameEventHandler::onLevelFinished.Subscribe(this, &FinishListener::OnFinish); }
  void OnDisable() override { GameEventHandler::onLevelFinished.Unsubscribe(this, &FinishListener::OnFinish); }
  void OnFinish() {
    ++heard;
    if (deactivateOnHear) deactivateOnHear->SetActive(false);
  }
};

// The listeners of a raise are fixed when it begins. The first one hears it and deactivates the
// second, which unsubscribes but is still called, so it counts 1; the next raise reaches only the
// first. The order of creation matters, since the first must run before the second.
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

// --- what each level load, exit and skip promises ---

TEST_F(LevelFlow, StartSettingsAreInstalledBeforeLevelStartedOnEveryLoad) {
  // What a level-started listener (the HUD) finds when it hears the event.
  std::vector<std::string> seen;
  // Only the address of this variable is used, as the key of the subscription.
  int key = 0;
  // Samples the state from inside the event, because looking after the load would not show whether
  // the installer or the event came first. A missing installer counts as "not yet".
  GameEventHandler::onLevelStarted.Subscribe(this, &key, [&] {
    SettingInstaller* si = SettingInstaller::I.get();
    seen.push_back(si && Time::timeScale() == 0.f && !si->_announcerTxt->text().empty() ? "installed" : "not yet");
  });
  PlayerPrefs::SetInt("Levelnew_", 5);
  Boot();
  PassAnnouncer();
  Loader()->Reload();
  Step();
  PassAnnouncer();
  Loader()->LoadNextScene();
  Step();
  LevelSequence::AdvanceToNextLevel();
  Step();
  GameEventHandler::onLevelStarted.Unsubscribe(this, &key);
  // Three entries for four loads: boot, reload and advance each add one, while the visit to the
  // age screen adds none.
  EXPECT_EQ(seen, (std::vector<std::string>{"installed", "installed", "installed"}));
}

TEST_F(LevelFlow, EveryLoadHandsItsMainCameraToTheInGameAds) {
  GameObject* ingame = Make("ingame-ads");
  ingame->AddComponent<GadsmeInit>();
  // Both this object and the controller have to survive the loads below, since the test scenes do
  // not create them again.
  DontDestroyOnLoad(ingame);
  // Each scene with a main camera named after the scene.
  auto withCamera = [this](const std::string& name, bool level) {
    // The name and the flag are captured by value, because the builder runs later, when its scene
    // is loaded.
    return BuildEntry{name, [this, name, level](Scene) {
                        if (level) BuildLevelScene();
                        GameObject* cam = GameObject::Create("camera:" + name);
                        cam->SetTag(Camera::kMainCameraTag);
                        cam->AddComponent<Camera>();
                      }};
  };
  SetBuildList({withCamera("boot", false), withCamera("age_increase", false), withCamera("level", true)});
  GameObject::Create("controller")->AddComponent<LevelController>()->gameObject();
  DontDestroyOnLoad(GameObject::Find("controller"));
  auto camerasHandedOver = [] {
    std::vector<std::string> out;
    for (const ServiceCall& c : ServiceHost::Get().recorder().calls())
      if (c.service == "ingame_ads" && c.call == "set_main_camera") out.push_back(c.Field("camera")->AsText());
    return out;
  };
  // Visits the level twice to show that a repeated scene hands over its new camera again, and that
  // the age screen does so as well.
  for (int index : {0, 2, 1, 2}) LoadNow(index);
  EXPECT_EQ(camerasHandedOver(),
            (std::vector<std::string>{"camera:boot", "camera:level", "camera:age_increase", "camera:level"}));
}

// The first pass leaves the level for the age screen, and the second advances from there. Each
// pass starts two delayed calls that differ in their last argument, so both kinds must be stopped.
TEST_F(LevelFlow, LeavingOrAdvancingALevelStopsEveryTween) {
  Boot();
  PassAnnouncer();
  for (int exit = 0; exit < 2; ++exit) {
    SCOPED_TRACE(exit == 0 ? "LoadNextScene" : "AdvanceToNextLevel");
    bool fired = false;
    tween::DelayedCall(0.1f, [&fired] { fired = true; });
    tween::DelayedCall(
        0.1f, [&fired] { fired = true; }, true);
    ASSERT_GE(tween::ActiveTweenCount(), 2);
    if (exit == 0)
      Loader()->LoadNextScene();
    else
      LevelSequence::AdvanceToNextLevel();
    // Checked before any step, so the exit call itself has to stop the tweens. The half second
    // that follows outlasts the 0.1 second delay and would expose a call that survived.
    EXPECT_EQ(tween::ActiveTweenCount(), 0) << "stopped before the next scene loads";
    AdvanceRealTime(0.5f);
    EXPECT_FALSE(fired);
  }
}

TEST_F(LevelFlow, TheFailEventIsSentBeforeTheFailListenersRun) {
  PlayerPrefs::SetInt("Levelnew_", 9);
  std::vector<Progression> whenHeard;
  int key = 0;
  // Copies the recording at the moment the listener runs; reading it after the raise would not
  // show which came first.
  GameEventHandler::onLevelFailed.Subscribe(this, &key, [&] { whenHeard = ProgressionEvents(); });
  GameEventHandler::RaiseOnLevelFailed();
  GameEventHandler::onLevelFailed.Unsubscribe(this, &key);
  EXPECT_EQ(whenHeard, (std::vector<Progression>{{"fail", "9"}}));
}

TEST_F(LevelFlow, SkippingWithNoAdProviderAtAllStillRaisesSkipped) {
  int skipped = 0;
  GameEventHandler::onLevelSkiped.Subscribe(this, &skipped, [&] { ++skipped; });
  Boot();
  PassAnnouncer();
  // TearDown unregisters the same provider once more, so Unregister has to accept one that is
  // already gone.
  IRewardedAds::Unregister(&ads_);
  Loader()->SkipLevel();
  Step();
  GameEventHandler::onLevelSkiped.Unsubscribe(this, &skipped);
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(ActiveIndex(), 2) << "the player stays in the level";
}

// The path is placed under the installer without asking for real time, yet it has to report that
// it ignores the time scale once the scene has loaded.
TEST_F(LevelFlow, TheAnnouncersPathAnimationMovesWhileTheGameIsFrozen) {
  LoadNow(0);
  Step();
  SetBuildList({{"boot", nullptr}, {"age_increase", nullptr}, {"level", [this](Scene) {
                                                                 GameObject* installer = BuildLevelScene();
                                                                 // A path set to game time in scene data.
                                                                 GameObject* deco = GameObject::Create(
                                                                     "deco", &installer->transform());
                                                                 auto* path = deco->AddComponent<tween::TweenPath>();
                                                                 path->_waypoints = {{10, 0, 0}};
                                                                 path->_duration = 1.f;
                                                               }}});
  LoadNow(2);
  ASSERT_EQ(Time::timeScale(), 0.f);
  AdvanceRealTime(0.5f);
  auto* path = FindObjectOfType<tween::TweenPath>();
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->ignoreTimeScale());
  // At a steady pace, half of the one-second path to x=10 would be about 5; the bound of 2 leaves
  // room for easing.
  EXPECT_GT(path->transform().position().x, 2.f) << "it moved on real time";
}

TEST_F(LevelFlow, TheAnnouncerFillComesFromTheSlotInLaterRounds) {
  // Both levels fall on slot 5: 29 is 24 + 5 and 53 is 48 + 5.
  for (int level : {29, 53}) {
    SCOPED_TRACE(level);
    PlayerPrefs::SetInt("Levelnew_", level);
    PlayerPrefs::SetInt("firstplay", 0);
    Boot();
    ASSERT_TRUE(SettingInstaller::I);
    EXPECT_FLOAT_EQ(SettingInstaller::I->_progressSlider->fillAmount(), 0.05f) << "the record of slot 5";
    Object::DestroyImmediate(GameObject::Find("ads"));
  }
}

}  // namespace
