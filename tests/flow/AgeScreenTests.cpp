// The age-increase screen loaded from its scene file and played by the buttons a player taps: the
// age animation, the bonus offers, the next-round popup, the rate-us popup, the strip, the shop.
#include <gtest/gtest.h>

#include "AdDoubles.h"
#include "EngineTest.h"
#include "FlowContent.h"
#include "UiTest.h"
#include "common/ActivityManager.h"
#include "common/ShopActivity.h"
#include "flow/AgeLevelController.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;
using testsupport::ClickButton;
using testsupport::FindButton;

namespace {

// Plays the age screen as a player would: the fixture writes a player level, loads the scene with
// build index 1, moves game time forward and clicks buttons by name. Results are read back from
// scene objects, stored preferences, the recorded ads and the active scene. Preferences carry over
// when a test opens the screen again, and several tests build on that. Expected times sit slightly
// past or before a whole or half second, so a tween has clearly finished or clearly not begun.
class AgeScreen : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content_.Install("scenes/age_increase");
  }

  // Opens the age screen after the level of player level L.
  void Open(int level) {
    // The level has to be stored before the load, because the screen picks its content from it.
    // The first-play flag is 1 just for level 0.
    PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, level);
    PlayerPrefs::SetInt(ActivityManager::FIRST_PLAY_KEY, level == 0 ? 1 : 0);
    LoadNow(1);
    age_ = FindObjectOfType<AgeLevelController>();
    // A fatal assertion leaves only this helper, not the test that called it. The message carries
    // the load error, since a scene that failed to load also ends up here.
    ASSERT_NE(age_, nullptr) << engine().lastLoadError();
    Step();  // Start
  }

  // A path that finds nothing counts as inactive, so callers need no null check of their own.
  static bool Active(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go && go->activeInHierarchy();
  }
  // Reads the trigger back as a bool to tell whether it has been set. The character must exist, as
  // the lookup is not checked.
  static bool Triggered(const char* character, const char* trigger) {
    return GameObject::Find(character)->GetComponent<Animator>()->GetBool(trigger);
  }
  // Plays the age animation to its end (about nine seconds at speed 1).
  void PlayAnimation() {
    // Step 10 is the last one. The limit of 900 steps makes a stalled animation fail the test
    // instead of looping forever.
    ASSERT_TRUE(StepUntil([this] { return age_->animationStep() == 10; }, 60 * 15));
  }
  std::string SceneName() const { return SceneManager::GetActiveScene().name(); }
  int Index() const { return SceneManager::GetActiveScene().buildIndex(); }

  flowtest::FlowContent content_;
  // Registered when the fixture is constructed, so the doubles are in place before a scene loads,
  // and each test starts with empty placement lists.
  flowtest::AdDoubles ads_;
  // Belongs to the scene loaded last. Each Open looks it up again, because a reload replaces the
  // controller.
  AgeLevelController* age_ = nullptr;
};

// The waits add up: 1.05 s reaches step 1, 1.55 s is in the middle of the count, 2.1 s is past its
// end, 3.1 s is at step 5, 4.1 s at step 6 and 6.1 s at step 8. Changing one wait shifts every
// check after it.
TEST_F(AgeScreen, TheAnimationRunsItsStepsInOrderAndTheNextButtonAdvances) {
  Open(2);  // slot 2: 12 to 18 months, the baby
  EXPECT_TRUE(Active("Players/Baby"));
  EXPECT_FALSE(Active("Players/Kid"));
  EXPECT_EQ(ads_.interstitial.banners, 1);
  EXPECT_EQ(FindButton("NextBtn"), nullptr);
  auto* count = GameObject::Find("AgeScreen/Age/Count")->GetComponent<Text>();
  EXPECT_EQ(count->text(), "12");
  EXPECT_EQ(GameObject::Find("AgeScreen/Age/Unit")->GetComponent<Text>()->text(), "months");

  AdvanceGameTime(1.05f);
  EXPECT_EQ(age_->animationStep(), 1);
  AdvanceGameTime(0.5f);
  const int halfway = std::stoi(count->text());
  for (const char* label : {"AgeScreen/Age/Count", "AgeScreen/Age/Unit", "AgeScreen/Age/Name"})
    EXPECT_GT(GameObject::Find(label)->GetComponent<Text>()->alpha(), 0.5f) << label << " fades in as it counts";
  // Only a value strictly between the two ages is required, so the check does not depend on easing
  // or rounding.
  EXPECT_GT(halfway, 12);
  EXPECT_LT(halfway, 18);
  EXPECT_FALSE(Triggered("Players/Baby", "Happy"));
  EXPECT_FALSE(GameObject::Find("AgeScreen/AgeEffect")->GetComponent<ParticleSystem>()->isPlaying());
  AdvanceGameTime(0.55f);
  EXPECT_EQ(count->text(), "18");
  // A lower bound, because the checks here concern what happens once the count ends, not the exact
  // step reached by 2.1 s.
  EXPECT_GE(age_->animationStep(), 3);
  EXPECT_TRUE(GameObject::Find("AgeScreen/AgeEffect")->GetComponent<ParticleSystem>()->isPlaying())
      << "the count ends in a sparkle";
  EXPECT_TRUE(Triggered("Players/Baby", "Happy"));
  EXPECT_FALSE(Triggered("Players/Baby", "Think")) << "the character cheers before it thinks";
  AdvanceGameTime(1.f);
  EXPECT_EQ(age_->animationStep(), 5);
  EXPECT_TRUE(Triggered("Players/Baby", "Think"));
  EXPECT_FLOAT_EQ(count->alpha(), 0.f);
  AdvanceGameTime(1.f);
  EXPECT_EQ(age_->animationStep(), 6);
  EXPECT_FLOAT_EQ(GameObject::Find("AgeScreen/NextStage")->GetComponent<CanvasGroup>()->alpha(), 1.f);
  EXPECT_EQ(GameObject::Find("AgeScreen/NextStage/Title")->GetComponent<Text>()->text(),
            LocalizationManager::GetTranslation("next_level_text_3"))
      << "the stage after slot 2";
  AdvanceGameTime(2.f);
  EXPECT_EQ(age_->animationStep(), 8);
  EXPECT_FLOAT_EQ(GameObject::Find("AgeScreen/Strip")->GetComponent<RectTransform>()->anchoredPosition().x,
                  AgeLevelController::kStripX);
  // The finished stage dims, the next one lights up.
  const auto alpha = [](const char* path) { return GameObject::Find(path)->GetComponent<Image>()->alpha(); };
  // IconSlot1 holds the finished stage and IconSlot2 the next one, so their alphas end at 0.3 and
  // 1.
  EXPECT_FLOAT_EQ(alpha("AgeScreen/Strip/IconSlot1/Icon"), 0.3f);
  EXPECT_FLOAT_EQ(alpha("AgeScreen/Strip/IconSlot2/Icon"), 1.f);
  EXPECT_FLOAT_EQ(alpha("AgeScreen/Strip/ThirdPoint"), 1.f);
  EXPECT_FLOAT_EQ(alpha("AgeScreen/Strip/FourthIcon"), 0.3f);
  EXPECT_EQ(FindButton("NextBtn"), nullptr) << "two more seconds before the button";
  PlayAnimation();

  ASSERT_TRUE(ClickButton("NextBtn"));
  Step();
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 3);
  EXPECT_EQ(Index(), 5);
}

TEST_F(AgeScreen, TheSlotChoosesTheCharactersTheUnitAndTheStartAge) {
  struct Case {
    int level;
    const char* characters;
    const char* unit;
    const char* age;
  };
  // Levels wrap every 24: 26 is slot 2 again and must show the baby at 12 months, just like level
  // 2. No time is advanced after opening, so the count still shows the start age.
  for (Case c : {Case{3, "Baby", "years", "2"}, Case{4, "Kid", "years", "4"}, Case{11, "Kid", "years", "14"},
                 Case{12, "Adult", "years", "16"}, Case{26, "Baby", "months", "12"}}) {
    SCOPED_TRACE(testing::Message() << "L=" << c.level);
    PlayerPrefs::SetString("name", "Robin");
    PlayerPrefs::SetInt("mobile_watch", 1);  // L = 4 offers no bonus then
    Open(c.level);
    // Checks all three sets each time, so a second character left visible fails as well as a
    // missing one.
    for (const char* set : {"Baby", "Kid", "Adult"})
      EXPECT_EQ(Active((std::string("Players/") + set).c_str()), std::string(set) == c.characters) << set;
    EXPECT_EQ(GameObject::Find("AgeScreen/Age/Unit")->GetComponent<Text>()->text(), c.unit);
    EXPECT_EQ(GameObject::Find("AgeScreen/Age/Count")->GetComponent<Text>()->text(), c.age);
    EXPECT_EQ(GameObject::Find("AgeScreen/Age/Name")->GetComponent<Text>()->text(), "Robin");
  }
}

TEST_F(AgeScreen, TheShopPausesTheAnimationAndGivesItBackAsItWas) {
  Open(7);
  Transform& camera = GameObject::Find("Main Camera")->transform();
  const Transform& shopPoint = GameObject::Find("ShopCameraPoint")->transform();
  const Vector3 home = camera.position();
  const Vector3 homeEuler = camera.eulerAngles();
  // Guards the camera checks below: if the shop point were at the camera's own position, they
  // would pass without any movement.
  ASSERT_GT(glm::length(shopPoint.position() - home), 1.f);
  // Stops partway through the animation, between the end of the count and the thinking pose, so
  // that a pause can be told from a finished run.
  AdvanceGameTime(2.5f);
  const int step = age_->animationStep();
  // What moves out of the shop's way, and where it stands with the shop open and after it closed.
  struct Moved {
    const char* path;
    char axis;  // 'x' or 'y' of the anchored position, 'a' the alpha of the canvas group
    float open, closed;
  };
  // The closed values are those of a finished animation: the strip is in place and the next stage
  // is visible. They are therefore compared only after the second closing, not after the first,
  // which interrupts the animation.
  const Moved moved[] = {{"AgeScreen/Strip", 'y', 500.f, -200.f},
                         {"AgeScreen/Background", 'y', 500.f, -350.f},
                         {"AgeScreen/ShopBtn", 'x', 1000.f, 0.f},
                         {"AgeScreen/NextStage", 'a', 0.f, 1.f}};
  const auto value = [](const Moved& m) {
    GameObject* go = GameObject::Find(m.path);
    if (m.axis == 'a') return go->GetComponent<CanvasGroup>()->alpha();
    const Vector2 p = go->GetComponent<RectTransform>()->anchoredPosition();
    return m.axis == 'x' ? p.x : p.y;
  };
  ASSERT_TRUE(ClickButton("ShopBtn"));
  // Ten seconds is longer than the whole animation, so an animation that kept running would
  // certainly have changed its step.
  AdvanceGameTime(10.f);
  EXPECT_EQ(age_->animationStep(), step) << "paused while the shop is open";
  EXPECT_EQ(FindButton("SettingsBtn"), nullptr) << "the shop hides the settings button";
  EXPECT_NEAR(glm::length(camera.position() - shopPoint.position()), 0.f, 1e-3f) << "the camera faces the shop";
  EXPECT_NEAR(glm::length(camera.eulerAngles() - shopPoint.eulerAngles()), 0.f, 0.1f);
  for (const Moved& m : moved) EXPECT_FLOAT_EQ(value(m), m.open) << m.path << " with the shop open";
  EXPECT_FLOAT_EQ(GameObject::Find("AgeScreen/Age/Count")->GetComponent<Text>()->alpha(), 0.f);
  ASSERT_TRUE(ClickButton("ShopBackBtn"));
  AdvanceGameTime(1.05f);
  EXPECT_NEAR(glm::length(camera.position() - home), 0.f, 1e-3f) << "and goes back where it was";
  EXPECT_NEAR(glm::length(camera.eulerAngles() - homeEuler), 0.f, 0.1f);
  EXPECT_TRUE(FindButton("SettingsBtn"));
  EXPECT_EQ(FindButton("NextBtn"), nullptr) << "the button waits for its step of the animation";
  PlayAnimation();
  EXPECT_TRUE(FindButton("NextBtn"));

  // Open and close again once the button is there: it comes back, and so does the rest.
  ASSERT_TRUE(ClickButton("ShopBtn"));
  // One step is enough for the button to go, well before the one-second move of the other parts is
  // over. On closing it returns just as promptly.
  Step();
  EXPECT_EQ(FindButton("NextBtn"), nullptr);
  AdvanceGameTime(1.05f);
  for (const Moved& m : moved) EXPECT_FLOAT_EQ(value(m), m.open) << m.path << " with the shop open";
  ASSERT_TRUE(ClickButton("ShopBackBtn"));
  Step();
  EXPECT_TRUE(FindButton("NextBtn"));
  AdvanceGameTime(1.05f);
  for (const Moved& m : moved) EXPECT_FLOAT_EQ(value(m), m.closed) << m.path << " after the shop";
}

// Follows one preference through three visits: 0 is undecided, skipping stores -1, and accepting
// the second offer stores 1. The preferences must not be cleared between the visits, as each one
// depends on the decision before it.
TEST_F(AgeScreen, ADeclinedBonusComesBackAsTheNextButtonAndThenTheNormalScreen) {
  const auto alpha = [](const char* button) { return GameObject::Find(button)->GetComponent<CanvasGroup>()->alpha(); };
  const auto sprite = [](const char* path) -> std::string {
    const auto& shown = GameObject::Find(path)->GetComponent<Image>()->sprite();
    // An image without a sprite yields a readable mismatch instead of a null dereference.
    return shown ? shown->name() : "(none)";
  };
  Open(4);
  ASSERT_TRUE(Active("PremiumPanel"));
  EXPECT_EQ(sprite("PremiumPanel/Preview"), "bonus_mobile_watch");
  AdvanceGameTime(1.05f);  // the picture pops in, then the play button fades in
  EXPECT_FLOAT_EQ(alpha("PlayBonusBtn"), 1.f);
  // The play button is fully visible at 1 s, so the skip begins to fade in at 3 s. This check is
  // at 2.95 s and the next at 3.55 s, when the fade is over.
  AdvanceGameTime(1.9f);
  EXPECT_FLOAT_EQ(alpha("SkipBonusBtn"), 0.f) << "the skip comes two seconds after the play button";
  AdvanceGameTime(0.6f);
  EXPECT_FLOAT_EQ(alpha("SkipBonusBtn"), 1.f);
  EXPECT_EQ(age_->animationStep(), 0) << "the animation waits for the offer";
  ASSERT_TRUE(ClickButton("SkipBonusBtn"));
  EXPECT_EQ(PlayerPrefs::GetInt("mobile_watch"), -1);
  EXPECT_FALSE(Active("PremiumPanel"));
  PlayAnimation();

  Open(6);  // the second offer
  EXPECT_FALSE(Active("PremiumPanel"));
  AdvanceGameTime(1.1f);
  EXPECT_FLOAT_EQ(GameObject::Find("AgeScreen/BonusPicture")->GetComponent<CanvasGroup>()->alpha(), 1.f);
  EXPECT_EQ(sprite("AgeScreen/BonusPicture/Image"), "bonus_mobile_watch");
  // Without an offer the animation would have reached step 1 by now, so 0 shows that it is being
  // held back.
  EXPECT_EQ(age_->animationStep(), 0);
  // The same button has two roles: here it enters the bonus level, and after the animation it
  // advances the player. The ad double does not grant rewards by itself here, so this second offer
  // opens the bonus without one.
  ASSERT_TRUE(ClickButton("NextBtn"));
  Step();
  EXPECT_EQ(SceneName(), "mobile_watch");
  EXPECT_EQ(PlayerPrefs::GetInt("mobile_watch"), 1);
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 6) << "a bonus level leaves L alone";

  Open(6);  // back from the bonus level
  EXPECT_FALSE(Active("PremiumPanel"));
  PlayAnimation();
  ASSERT_TRUE(ClickButton("NextBtn"));
  Step();
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 7);
}

// Offers compare the level itself, not its slot: 28 and 30 share slots 4 and 6 with levels that do
// have offers, yet show none. The second offer also needs a stored -1, so level 9 with nothing
// decided or with 1 shows the normal screen.
TEST_F(AgeScreen, BonusOffersFollowTheRawPlayerLevel) {
  struct Case {
    int level;
    const char* decided;  // bonus decided before this visit, or null
    bool offer, secondOffer;
    int decision = -1;  // what was decided: declined, or 1 accepted
  };
  for (Case c :
       {Case{10, nullptr, true, false}, Case{11, "job_sleep", false, true}, Case{9, nullptr, false, false},
        Case{28, nullptr, false, false}, Case{30, "mobile_watch", false, false}, Case{4, "mobile_watch", true, false},
        Case{8, "run_with_pet", false, false, 1}, Case{9, "run_with_pet", false, false, 1}}) {
    SCOPED_TRACE(testing::Message() << "L=" << c.level << " decided " << c.decision);
    // Clears the decision left by the previous case. It must come before Open, which stores the
    // level in the same preferences.
    PlayerPrefs::DeleteAll();
    if (c.decided) PlayerPrefs::SetInt(c.decided, c.decision);
    Open(c.level);
    EXPECT_EQ(Active("PremiumPanel"), c.offer);
    AdvanceGameTime(1.1f);
    // On a normal screen the next button is still hidden after 1.1 s, so seeing it this early
    // means the second offer.
    EXPECT_EQ(Active("AgeScreen/NextBtn"), c.secondOffer);
    EXPECT_EQ(age_->animationStep() > 0, !c.offer && !c.secondOffer);
  }
}

TEST_F(AgeScreen, PlayingTheBonusNeedsTheRewardedAd) {
  // An ad that is not ready makes the double return before it records a placement or keeps the
  // reward, so the click has nothing to grant.
  ads_.rewarded.ready = false;
  Open(8);  // bonus 1
  ASSERT_TRUE(ClickButton("PlayBonusBtn"));
  EXPECT_FALSE(Active("PremiumPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("run_with_pet"), 0) << "nothing stored without the ad";
  AdvanceGameTime(1.1f);
  EXPECT_EQ(age_->animationStep(), 1) << "the normal screen runs";

  // The reward comes while the age animation runs: it stops with the screen it belongs to.
  ads_.rewarded.ready = true;
  // The offer appears again because the failed attempt left the preference at 0. The double is now
  // ready but does not grant at once, so the test can choose when the reward arrives.
  Open(8);
  ASSERT_TRUE(ClickButton("PlayBonusBtn"));
  EXPECT_EQ(ads_.rewarded.placements.back(), "bonus_level_run_with_pet");
  AdvanceGameTime(1.5f);
  // Confirms that the animation is really running, otherwise the tween count of zero below would
  // prove nothing.
  ASSERT_TRUE(age_->sequence().IsActive());
  ASSERT_TRUE(ads_.rewarded.pendingReward);
  ads_.rewarded.pendingReward();
  // Checked before the next step, so the reward itself must stop the tweens. The scene change
  // follows in that step.
  EXPECT_EQ(tween::ActiveTweenCount(), 0);
  Step();
  EXPECT_EQ(SceneName(), "run_with_pet");
  EXPECT_EQ(PlayerPrefs::GetInt("run_with_pet"), 1);
}

TEST_F(AgeScreen, TheRoundEndsWithTheNextRoundPopup) {
  // Both are the last slot of a round: 23 ends the first and 47 the second. The levels after them,
  // 24 and 48, load the same scene index.
  for (int level : {23, 47}) {
    SCOPED_TRACE(level);
    ads_.rewarded.ready = false;  // play now without an ad still goes on
    Open(level);
    PlayAnimation();
    EXPECT_TRUE(Active("NextRoundPopup"));
    EXPECT_FALSE(Active("AgeScreen/NextBtn"));
    ASSERT_TRUE(ClickButton("PlayNextRoundBtn"));
    Step();
    EXPECT_EQ(ActivityManager::GetPlayerLevel(), level + 1);
    EXPECT_EQ(Index(), 31);
  }
  Open(47);
  PlayAnimation();
  // The popup grows in, then its play button fades in, and the not-now button two seconds later.
  const auto alpha = [](const char* button) { return GameObject::Find(button)->GetComponent<CanvasGroup>()->alpha(); };
  const Transform& root = GameObject::Find("NextRoundPopup/Root")->transform();
  // The popup starts to grow just as the animation reaches its last step, so it is still nearly
  // invisible here.
  EXPECT_LT(root.localScale().x, 0.1f);
  AdvanceGameTime(0.5f);
  EXPECT_FLOAT_EQ(root.localScale().x, 1.f);
  AdvanceGameTime(0.55f);
  EXPECT_FLOAT_EQ(alpha("PlayNextRoundBtn"), 1.f);
  AdvanceGameTime(1.9f);
  EXPECT_FLOAT_EQ(alpha("NotNowBtn"), 0.f);
  AdvanceGameTime(0.6f);
  EXPECT_FLOAT_EQ(alpha("NotNowBtn"), 1.f);
  // Declining only closes the popup and brings up the normal next button. The level advances when
  // that button is clicked.
  ASSERT_TRUE(ClickButton("NotNowBtn"));
  EXPECT_FALSE(Active("NextRoundPopup"));
  ASSERT_TRUE(ClickButton("NextBtn"));
  Step();
  EXPECT_EQ(ActivityManager::GetPlayerLevel(), 48);
  EXPECT_EQ(Index(), 31);
}

// The popup is left unanswered on the first visit and must appear again on the second, so having
// been shown once does not suppress it.
TEST_F(AgeScreen, TheRateUsPopupComesAtLevelFiveOnEveryVisit) {
  for (int visit = 0; visit < 2; ++visit) {
    Open(5);
    EXPECT_TRUE(Active("RateUsPopup")) << "visit " << visit;
  }
  // 29 and 53 are 24 + 5 and 48 + 5, so the popup depends on the level itself and not on the slot.
  // Level 6 checks that it is gone right after.
  for (int level : {6, 29, 53}) {
    Open(level);
    EXPECT_FALSE(Active("RateUsPopup")) << "L=" << level << ": slot 5 of a later round";
  }
}

TEST_F(AgeScreen, TheStripShowsTheStagesAroundTheFinishedOne) {
  const auto icon = [](int k) {
    return GameObject::Find(("AgeScreen/Strip/IconSlot" + std::to_string(k) + "/Icon").c_str());
  };
  const auto sprite = [&](int k) { return icon(k)->GetComponent<Image>()->sprite()->name(); };
  Open(5);
  // The finished stage belongs in the second place: at slot 5 the four icons are stages 4, 5, 6
  // and 7.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(sprite(k), "stage_0" + std::to_string(4 + k));

  Open(24);  // slot 0 of the second round: nothing before it
  EXPECT_FALSE(Active("AgeScreen/Strip/IconSlot0"));
  EXPECT_FALSE(Active("AgeScreen/Strip/FirstPoint"));
  // Starts at 1 because the first place is hidden. The finished stage 0 still sits in the second
  // place, followed by stages 1 and 2.
  for (int k = 1; k < 4; ++k) EXPECT_EQ(sprite(k), "stage_0" + std::to_string(k - 1));
}

TEST_F(AgeScreen, TheLevelsEndScreensLeftOverAreSwitchedOff) {
  std::vector<GameObject*> leftovers;
  for (const char* name : {"FailedScreen", "FinishItem"}) {
    leftovers.push_back(Make(name));
    // Keeps the objects alive through the scene load in Open, as leftovers from a level would be.
    // It also keeps the stored pointers valid for the checks afterwards.
    DontDestroyOnLoad(leftovers.back());
  }
  Open(3);
  for (GameObject* go : leftovers) EXPECT_FALSE(go->activeSelf()) << go->name();
}

// The click comes right after opening, so the family button has to work without waiting for the
// age animation.
TEST_F(AgeScreen, FamilyButtonLeavesForTheFamilyScene) {
  Open(3);
  ASSERT_TRUE(ClickButton("FamilyBtn"));
  Step();
  EXPECT_EQ(Index(), 32);
}

}  // namespace
