// The connectivity watch of the shipped boot scene: the offline window with its pause, the ad
// request after each offline spell, and the manual check's spinner.
#include <gtest/gtest.h>

#include "AdsTest.h"
#include "ads/DisconnectionAdRequester.h"
#include "ads/InternetChecker.h"
#include "ads/NoInternet.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {

class Connectivity : public adstest::AdsTest {
 protected:
  NoInternet& Window() { return *FindObjectOfType<NoInternet>(); }
  bool WindowVisible() { return Window().transform().GetChild(0)->gameObject().activeSelf(); }
  int Requests() { return log().Count(DisconnectionAdRequester::kRequestedLog); }
  // Ad requests reach the SDK as banner shows at "MainScreen" (one more comes from initialisation).
  int BannerEvents() const {
    int n = 0;
    for (const std::string& e : AdEvents()) n += e == "banner:MainScreen";
    return n;
  }
};

TEST_F(Connectivity, OnlineAtStartTheFirstProbeRequestsEveryAdOnceAndNoMore) {
  InstallShippedBoot();
  LoadNow(0);
  ASSERT_TRUE(StepUntil([&] { return Requests() == 1; }, 1000));
  EXPECT_NEAR(Time::timeAsDouble(), 5.0, 0.2) << "the checker's first probe comes about 5 s in";
  EXPECT_EQ(BannerEvents(), 2) << "initialisation, then the request";
  AdvanceGameTime(30.f);
  EXPECT_EQ(Requests(), 1) << "probes while online request nothing";
  EXPECT_EQ(BannerEvents(), 2);
  EXPECT_FALSE(WindowVisible());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
  EXPECT_TRUE(log().Contains("True internet"));
}

TEST_F(Connectivity, OfflineAtStartTheWindowPausesTheGameUntilTheNetworkReturns) {
  Host().SetOnline(false);
  InstallShippedBoot();
  LoadNow(0);
  const std::int64_t start = Time::frameCount();
  ASSERT_TRUE(StepUntil([&] { return WindowVisible(); }, 400));
  const std::int64_t frames = Time::frameCount() - start;
  EXPECT_GE(frames, 100);
  EXPECT_LE(frames, 100 + settings_.probeFrames + 3) << "the window's first probe, about 101 frames in";
  EXPECT_TRUE(log().Contains("Checking Internet"));
  EXPECT_TRUE(log().Contains("False internet"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
  EXPECT_FALSE(Window().IsInternetAvilable);

  // Paused: game time stands still, and the physics-driven watch with it.
  const double paused = Time::timeAsDouble();
  Step(300);
  EXPECT_TRUE(WindowVisible());
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), paused);
  EXPECT_EQ(Requests(), 0);

  Host().SetOnline(true);
  ASSERT_TRUE(StepUntil([&] { return !WindowVisible(); }, 200));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
  EXPECT_TRUE(Window().IsInternetAvilable);
  EXPECT_EQ(Requests(), 0) << "the request waits for the checker's next good probe";
  ASSERT_TRUE(StepUntil([&] { return Requests() == 1; }, 600));
  AdvanceGameTime(30.f);
  EXPECT_EQ(Requests(), 1) << "once per offline spell";
}

TEST_F(Connectivity, TheCheckerRunsOneProbeAtATime) {
  Configure([](ServiceSettings& s) { s.probeFrames = 900; });  // a probe slower than the cool-down
  GameObject* go = Make("watch");
  auto* checker = Add<InternetChecker>(go);
  AdvanceGameTime(5.1f);
  EXPECT_TRUE(checker->probeRunning());
  const int started = Host().webSimulator().requestCount();
  AdvanceGameTime(10.f);
  EXPECT_EQ(Host().webSimulator().requestCount(), started) << "no second probe while one runs";
  EXPECT_FALSE(checker->IsInternetAvilable()) << "offline until the first probe completes";
  ASSERT_TRUE(StepUntil([&] { return !checker->probeRunning(); }, 1000));
  EXPECT_TRUE(checker->IsInternetAvilable());
}

// The window catches the spell first and pauses the game: the checker goes on probing on real time,
// and the spell it saw during the pause still leads to one request once the game runs again.
TEST_F(Connectivity, AnOfflineSpellThatPausesTheGameRequestsOnceMoreAfterIt) {
  InstallShippedBoot();
  LoadNow(0);
  ASSERT_TRUE(StepUntil([&] { return Requests() == 1; }, 1000));
  Host().SetOnline(false);
  ASSERT_TRUE(StepUntil([&] { return WindowVisible(); }, 400));
  Step(600);  // ten seconds paused: the checker's probes fail meanwhile
  EXPECT_EQ(Requests(), 1);
  Host().SetOnline(true);
  ASSERT_TRUE(StepUntil([&] { return !WindowVisible(); }, 400));
  ASSERT_TRUE(StepUntil([&] { return Requests() == 2; }, 1000));
  AdvanceGameTime(20.f);
  EXPECT_EQ(Requests(), 2) << "once per offline spell";
}

// Without the window the checker's own probe sees the spell while the game runs.
TEST_F(Connectivity, ASecondOfflineSpellRequestsOnceMore) {
  InstallShippedBoot();
  LoadNow(0);
  ASSERT_TRUE(StepUntil([&] { return Requests() == 1; }, 1000));
  Window().SetEnabled(false);
  Host().SetOnline(false);
  auto* requester = FindObjectOfType<DisconnectionAdRequester>();
  ASSERT_TRUE(StepUntil([&] { return !requester->IsAdWasRequestedAfterDisconnect(); }, 400));
  EXPECT_FALSE(requester->isConnectAfterDisconnect());
  AdvanceGameTime(12.f);
  EXPECT_EQ(Requests(), 1) << "nothing while offline";
  Host().SetOnline(true);
  ASSERT_TRUE(StepUntil([&] { return Requests() == 2; }, 1000));
  AdvanceGameTime(20.f);
  EXPECT_EQ(Requests(), 2);
}

// The window holds the game paused for as long as it shows, and then gives back what was there:
// the settings window or the level announcer may have stopped time themselves.
TEST_F(Connectivity, ComingBackOnlineRestoresThePauseOfOthers) {
  InstallShippedBoot();
  LoadNow(0);
  Step(2);
  Time::SetTimeScale(0.f);  // the settings window is open
  Host().SetOnline(false);
  ASSERT_TRUE(StepUntil([&] { return WindowVisible(); }, 400));
  Host().SetOnline(true);
  ASSERT_TRUE(StepUntil([&] { return !WindowVisible(); }, 200));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.f) << "still paused by the settings window";

  Time::SetTimeScale(1.f);  // settings closed
  Host().SetOnline(false);
  ASSERT_TRUE(StepUntil([&] { return WindowVisible(); }, 400));
  Time::SetTimeScale(1.f);  // the announcer's tap behind the window
  Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.f) << "the window keeps the game paused";
  Host().SetOnline(true);
  ASSERT_TRUE(StepUntil([&] { return !WindowVisible(); }, 200));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Connectivity, TheCheckButtonProbesAtOnceWithOneSpinnerOnRealTime) {
  Host().SetOnline(false);
  InstallShippedBoot();
  LoadNow(0);
  ASSERT_TRUE(StepUntil([&] { return WindowVisible(); }, 400));
  NoInternet& window = Window();
  ASSERT_TRUE(window._checkConnection && window._loadingPanel && window._loadingImg);
  Transform& spinner = window._loadingImg->transform();
  const int before = tween::ActiveTweenCount();

  Host().SetOnline(true);
  ASSERT_TRUE(window._checkConnection->Click());
  ASSERT_TRUE(window._checkConnection->Click());
  EXPECT_TRUE(window._loadingPanel->activeSelf());
  EXPECT_EQ(tween::ActiveTweenCount(), before + 1) << "one spinner however often pressed";
  Step();
  EXPECT_TRUE(tween::IsTweening(spinner)) << "it turns while the game is paused";
  EXPECT_NE(spinner.localEulerAngles().z, 0.f);

  ASSERT_TRUE(StepUntil([&] { return !WindowVisible(); }, 10)) << "the pressed probe answers within a few frames";
  EXPECT_FALSE(window._loadingPanel->activeSelf());
  EXPECT_FALSE(window.spinner().IsActive()) << "the spinner stops with the probe";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);

  // The button's action goes when the component is disabled, and comes back once when re-enabled.
  window.SetEnabled(false);
  EXPECT_EQ(window._checkConnection->onClick.listenerCount(), 0);
  window.SetEnabled(true);
  EXPECT_EQ(window._checkConnection->onClick.listenerCount(), 1);
}

}  // namespace
