// The offers around the ad manager: the finish screen's interstitial entry, the rate-us window and
// the store review routine.
#include <gtest/gtest.h>

#include "AdsTest.h"
#include "ads/AdsRewardPopup.h"
#include "ads/RateUsPopup.h"
#include "ads/StoreReviewManager.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {

// Runs the interstitial popup, the rate-us window and the store review routine on the ad test
// base, moving time by hand with Step for frames and AdvanceGameTime for seconds. Effects are read
// from what the game leaves behind: recorded service calls, opened URLs, the log, and the state of
// objects and tweens. The rate-us fixture wires a window by hand so that its parts can be
// inspected, and one test plays the shipped prefab instead. The review tests depend on frame
// order, because the routine spreads its work over several frames after AskReview returns.
class Offers : public adstest::AdsTest {};

TEST_F(Offers, TheInterstitialEntryForwardsToTheManagerAndASecondOneRemovesItself) {
  InstallManagerOnly();
  BootReady();
  auto* popup = Add<AdsRewardPopup>(Make("popup"));
  auto* second = Add<AdsRewardPopup>(Make("popup 2"));
  EXPECT_EQ(AdsRewardPopup::I.get(), popup);
  // The count is read after a frame, when the duplicate has gone and the first popup is the one
  // left.
  Step();
  EXPECT_EQ(FindObjectsOfType<AdsRewardPopup>().size(), 1u) << "the second one removed itself";
  (void)second;

  // Too little game time has passed for the manager to show an ad, so this call records nothing.
  // The identical call 31 seconds later records one show, which proves that the popup adds no
  // bypass.
  AdsRewardPopup::I->ShowInter("level_completed");
  EXPECT_EQ(Count(ServiceName::kMediation, "show_interstitial"), 0) << "the manager's pacing applies";
  AdvanceGameTime(31.f);
  AdsRewardPopup::I->ShowInter("level_completed");
  EXPECT_EQ(Count(ServiceName::kMediation, "show_interstitial"), 1);
  EXPECT_EQ(AdEvents().back(), "interstitial:level_completed");
}

class RateUs : public adstest::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    BuildSettings::Load(adstest::ShippedContent() + "/settings/build.json");
    window_ = Make("RateUs");
    // The window is switched off before the component goes on, so the references below are all set
    // by the time a test activates it and the animation starts.
    window_->SetActive(false);
    popup_ = Add<RateUsPopup>(window_);
    GameObject* panel = Make("Panel", &window_->transform());
    popup_->_rateUsPopup = Add<RectTransform>(panel);
    popup_->_rateUsBG = Add<Image>(Make("Background", &window_->transform()));
    for (int i = 0; i < 3; ++i) {
      GameObject* star = Make("Star" + std::to_string(i), &panel->transform());
      // Each fill is a child of its star. The fill amount is read from the child, while the pulse
      // scales the parent, which StarOf reaches through the fill.
      popup_->_starFills.push_back(Add<Image>(Make("Fill", &star->transform())));
    }
    popup_->_storeBtn = Add<Button>(Make("Store", &panel->transform()));
    popup_->_closeBtn = Add<Button>(Make("Close", &panel->transform()));
  }
  float Fill(int i) const { return popup_->_starFills[static_cast<std::size_t>(i)]->fillAmount(); }
  Transform& StarOf(int i) const { return *popup_->_starFills[static_cast<std::size_t>(i)]->transform().parent(); }

  GameObject* window_ = nullptr;
  RateUsPopup* popup_ = nullptr;
};

TEST_F(RateUs, ThreeStarsFillOneAfterAnotherInPointEightSeconds) {
  window_->SetActive(true);
  EXPECT_FLOAT_EQ(popup_->_rateUsPopup->transform().localScale().x, 0.f);
  EXPECT_FLOAT_EQ(popup_->_rateUsBG->alpha(), 0.f);
  // The pop-in takes 0.2 s and each of the three stars 0.2 s: 0.2 + 3 * 0.2 = 0.8.
  EXPECT_NEAR(popup_->animation().Duration(), 0.8f, 1e-4f);

  AdvanceGameTime(0.2f);
  EXPECT_NEAR(popup_->_rateUsPopup->transform().localScale().x, 1.f, 1e-3f) << "the window pops in first";
  EXPECT_NEAR(popup_->_rateUsBG->alpha(), 0.7f, 1e-3f);
  EXPECT_LT(Fill(0), 0.01f);
  // At 0.3 s the first star is in the middle of its slot from 0.2 to 0.4 s, so its scale is at the
  // peak and the second star has not begun.
  AdvanceGameTime(0.1f);
  EXPECT_GT(Fill(0), 0.f);
  EXPECT_FLOAT_EQ(Fill(1), 0.f);
  EXPECT_NEAR(StarOf(0).localScale().x, 1.2f, 0.02f) << "the star pulses half-way";
  AdvanceGameTime(0.1f);
  EXPECT_NEAR(StarOf(0).localScale().x, 1.f, 1e-3f) << "and back";
  // The steps add up to 0.2 + 0.1 + 0.1 + 0.4 = 0.8 s, the full length.
  AdvanceGameTime(0.4f);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Fill(i), 1.f) << i;
  EXPECT_FALSE(popup_->animation().IsActive()) << "done at 0.8 s";
}

TEST_F(RateUs, ShowingAgainReplaysFromZeroWithoutDoublingTheButtons) {
  window_->SetActive(true);
  // Half a second falls inside the second star's slot (0.4 to 0.6 s), so the window is closed with
  // its animation unfinished and the first star already full.
  AdvanceGameTime(0.5f);
  ASSERT_TRUE(popup_->_closeBtn->Click());
  EXPECT_FALSE(window_->activeSelf());

  window_->SetActive(true);
  EXPECT_FLOAT_EQ(Fill(0), 0.f) << "replayed from zero";
  EXPECT_FLOAT_EQ(popup_->_rateUsPopup->transform().localScale().x, 0.f);
  EXPECT_EQ(tween::ActiveTweenCount(), 1) << "the old pop-in is gone";
  // Two showings must still leave one listener per button; with two on the store button, a single
  // tap would open the page twice.
  EXPECT_EQ(popup_->_storeBtn->onClick.listenerCount(), 1);
  EXPECT_EQ(popup_->_closeBtn->onClick.listenerCount(), 1);

  // The number of URLs is taken before the tap, so the check holds whatever was opened earlier.
  const std::size_t opened = Application::openedURLs().size();
  ASSERT_TRUE(popup_->_storeBtn->Click());
  ASSERT_EQ(Application::openedURLs().size(), opened + 1) << "one store page per tap";
  EXPECT_EQ(Application::openedURLs().back(), "market://details?id=" + Build().storePackageId);
  EXPECT_FALSE(window_->activeSelf());
  EXPECT_EQ(popup_->_storeBtn->onClick.listenerCount(), 0);
}

TEST_F(RateUs, TheShippedWindowPlaysAndOpensTheStore) {
  // The root has to point at the shipped content before the prefab is loaded by its relative path.
  content::AssetDatabase::Current().SetRoot(adstest::ShippedContent());
  GameObject* shipped = Instantiate(*content::AssetDatabase::Current().LoadPrefab("prefabs/rate_us_popup"));
  ASSERT_FALSE(shipped->activeSelf()) << "hidden until the age screen shows it";
  auto* popup = shipped->GetComponent<RateUsPopup>();
  ASSERT_EQ(popup->_starFills.size(), 3u);
  shipped->SetActive(true);
  AdvanceGameTime(0.8f);
  for (const Ref<Image>& star : popup->_starFills) EXPECT_FLOAT_EQ(star->fillAmount(), 1.f);
  ASSERT_TRUE(popup->_storeBtn->Click());
  EXPECT_EQ(Application::openedURLs().back(), RateUsPopup::StoreLink());
  EXPECT_FALSE(shipped->activeSelf());
}

class StoreReview : public adstest::AdsTest {
 protected:
  // Gives each review call as "call:result" in the recorder's order, for example
  // "request_review_flow:no_error". It relies on each such call having a result field.
  std::vector<std::string> ReviewCalls() const {
    std::vector<std::string> out;
    for (const ServiceCall& c : Host().recorder().calls())
      if (c.service == ServiceName::kReview) out.push_back(c.call + ":" + c.Field("result")->AsText());
    return out;
  }
  ServiceHost& Host() const { return ServiceHost::Get(); }
};

TEST_F(StoreReview, TheReviewFlowIsRequestedThenLaunched) {
  Add<StoreReviewManager>(Make("review"));
  Step();
  ASSERT_NE(StoreReviewManager::instance(), nullptr);
  StoreReviewManager::instance()->AskReview();
  EXPECT_TRUE(log().Contains("AskReview requested"));
  EXPECT_TRUE(ReviewCalls().empty()) << "the review manager is made a frame before the request";
  Step();
  EXPECT_EQ(ReviewCalls(), std::vector<std::string>{"request_review_flow:no_error"});
  Step(10);
  EXPECT_EQ(ReviewCalls(), (std::vector<std::string>{"request_review_flow:no_error", "launch_review_flow:no_error"}));
  EXPECT_EQ(Host().storeReview().launchedFlows(), 1);
}

TEST_F(StoreReview, AFailedRequestEndsSilently) {
  // The first result is for the request and the second for the launch. The launch is set to
  // succeed, so its absence can only come from the failed request.
  Host().storeReview().SetResults(ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError);
  Add<StoreReviewManager>(Make("review"));
  Step();
  const int errorsBefore = log().Count(LogLevel::Error) + log().Count(LogLevel::Warning);
  StoreReviewManager::instance()->AskReview();
  // Twenty frames are more than the eleven in which the successful flow above gets to its launch,
  // so a late launch would be seen.
  Step(20);
  EXPECT_EQ(ReviewCalls(), std::vector<std::string>{"request_review_flow:error_requesting_flow"});
  EXPECT_EQ(Host().storeReview().launchedFlows(), 0);
  EXPECT_EQ(log().Count(LogLevel::Error) + log().Count(LogLevel::Warning), errorsBefore) << "no message";
}

}  // namespace
