/*
 * Checks that the settings window stops game time while it is up and cleans up after itself.
 * Opening sets the time scale to 0, grows the panel and slides the close button in; closing plays
 * that backwards and only then hides the window and restores the time scale. Since game time
 * stands still meanwhile, the tests move the animations with AdvanceRealTime, and AdvanceGameTime
 * would get nowhere. Listener counts on the buttons show that each opening attaches its handlers
 * once and each closing removes them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SettingsTest.h"
#include "UiTest.h"
#include "platform/core/Reflection.h"
#include "platform/services/BuildSettings.h"
#include "platform/ui/RectTransform.h"
#include "settings/SettingsWindow.h"

using namespace engine;

namespace {

// A listener wired in the scene, which the window must leave alone.
struct ClickCounter : Component {
  int clicks = 0;
  void Count() { ++clicks; }
};
// Registers the method under its name, because a persistent call stores its target method as a
// string.
ENGINE_COMPONENT(ClickCounter) { Method("Count", &ClickCounter::Count); }

// Builds a closed window: the root is inactive and the close button waits at its hidden position.
class SettingsWindowTest : public settingstest::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    GameObject* root = MakeAsleep("SettingsWindow");
    panel = Make("Panel", &root->transform());
    GameObject* close = Make("CloseButton", &panel->transform());
    closeBtn = Add<Button>(close);
    closeRect = Add<RectTransform>(close);
    closeRect->SetAnchoredPosition({SettingsWindow::kCloseButtonHiddenX, 600});
    privacyBtn = Add<Button>(Make("PrivacyButton", &panel->transform()));
    window = Add<SettingsWindow>(root);
    window->_closeBtn = closeBtn;
    window->_settingsWindow = panel;
    window->_privacyPolicy = privacyBtn;
    // The scene's settings button opens the window.
    Add<Button>(Make("SettingsButton"))->onClick.AddListener([this] { window->OpenWindow(); });
    Step();
  }

  // Open means that the root is active, whatever the panel's size: right after opening, the window
  // is open with a scale of 0.
  bool WindowOpen() const { return window->gameObject().activeSelf(); }
  float PanelScale() const { return panel->transform().localScale().x; }

  GameObject* panel = nullptr;
  Button* closeBtn = nullptr;
  RectTransform* closeRect = nullptr;
  Button* privacyBtn = nullptr;
  SettingsWindow* window = nullptr;
};

TEST_F(SettingsWindowTest, OpeningStopsGameTimeAndClosingGivesItBackOnlyAfterTheClosingAnimation) {
  const float gameTimeBefore = Time::time();
  ASSERT_TRUE(testsupport::ClickButton("SettingsButton"));
  EXPECT_TRUE(WindowOpen());
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(PanelScale(), 0.f) << "the panel grows from nothing";

  // The opening runs on real time although game time stands still.
  AdvanceRealTime(0.15f);
  // Halfway through only growth is checked. By 0.35 seconds the animation must be over and the
  // values exact.
  EXPECT_GT(PanelScale(), 0.f);
  AdvanceRealTime(0.2f);
  EXPECT_FLOAT_EQ(PanelScale(), 1.f);
  EXPECT_FLOAT_EQ(closeRect->anchoredPosition().x, SettingsWindow::kCloseButtonShownX);
  EXPECT_EQ(Time::time(), gameTimeBefore);

  ASSERT_TRUE(testsupport::ClickButton("SettingsWindow/Panel/CloseButton"));
  EXPECT_EQ(Time::timeScale(), 0.f) << "not before the closing animation";
  AdvanceRealTime(0.15f);
  EXPECT_TRUE(WindowOpen());
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_GT(PanelScale(), 0.f);
  // Closing takes 0.3 seconds of real time: 0.15 have passed and 0.15 are left.
  const float closedAt = Time::unscaledTime() + 0.15f;
  ASSERT_TRUE(StepUntil([this] { return !WindowOpen(); }));
  // Half a frame of slack absorbs rounding, while closing a whole frame early would still fail.
  EXPECT_GE(Time::unscaledTime(), closedAt - kFrame / 2) << "the whole closing animation played first";
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_EQ(PanelScale(), 0.f);
  EXPECT_FLOAT_EQ(closeRect->anchoredPosition().x, SettingsWindow::kCloseButtonHiddenX);
  EXPECT_EQ(Time::time(), gameTimeBefore) << "game time stood still while the window was up";
  // The time scale came back too late to count for the frame that closed the window, so this is
  // the first frame in which game time moves again.
  Step();
  EXPECT_GT(Time::time(), gameTimeBefore);
}

TEST_F(SettingsWindowTest, ThePanelOpensWithABouncingEaseOut) {
  // The bounce reaches full size at 1/2.75 of the time, falls back to 3/4 at 1.5/2.75 and settles at
  // full size; a plain ease-out would still be growing at the first point and never fall back.
  const float step = window->_animationTime / 2.75f / 8.f;
  ASSERT_TRUE(testsupport::ClickButton("SettingsButton"));
  // One step is 1/22 of the animation time. 8 steps reach 8/22, which is 1/2.75, and 4 more reach
  // 12/22, which is 1.5/2.75.
  Step(8, step);
  EXPECT_NEAR(PanelScale(), 1.f, 1e-3f);
  Step(4, step);
  EXPECT_NEAR(PanelScale(), 0.75f, 1e-3f);
  float highest = 0.f;
  // Another 12 steps go to 24/22, just past the end, so the loop sees the later bounces as well as
  // the settled panel.
  for (int i = 0; i < 12; ++i) {
    Step(1, step);
    highest = std::max(highest, PanelScale());
  }
  EXPECT_LE(highest, 1.f + 1e-5f) << "it never grows past full size";
  EXPECT_FLOAT_EQ(PanelScale(), 1.f);
}

// Handlers added from code and calls wired in the scene are counted apart: listenerCount has the
// first kind, GetPersistentEventCount the second.
TEST_F(SettingsWindowTest, ClosingDetachesOnlyWhatTheWindowAttached) {
  ClickCounter* counter = Add<ClickCounter>(Make("Counter"));
  closeBtn->onClick.persistent.calls.push_back({Ref<Object>(counter), "Count", {}});
  // Several rounds are needed, since a handler left behind would only show as a count of 2 at the
  // next opening.
  for (int round = 0; round < 3; ++round) {
    window->OpenWindow();
    AdvanceRealTime(0.4f);
    EXPECT_EQ(closeBtn->onClick.listenerCount(), 1) << "round " << round;
    EXPECT_EQ(privacyBtn->onClick.listenerCount(), 1) << "round " << round;
    closeBtn->Click();
    AdvanceRealTime(0.4f);
    ASSERT_FALSE(WindowOpen());
    EXPECT_EQ(closeBtn->onClick.listenerCount(), 0);
    EXPECT_EQ(privacyBtn->onClick.listenerCount(), 0);
    EXPECT_EQ(closeBtn->onClick.GetPersistentEventCount(), 1);
  }
  // The wired listener heard the one click of each round, so detaching never touched it.
  EXPECT_EQ(counter->clicks, 3);
}

TEST_F(SettingsWindowTest, OpeningAgainWhileItClosesKeepsItOpenAndPaused) {
  window->OpenWindow();
  AdvanceRealTime(0.4f);
  window->CloseWindow();
  AdvanceRealTime(0.1f);
  window->OpenWindow();
  // A closing animation that was still alive would end well within this second, hide the window
  // and let game time run again.
  AdvanceRealTime(1.f);
  EXPECT_TRUE(WindowOpen());
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_FLOAT_EQ(PanelScale(), 1.f);
  EXPECT_FLOAT_EQ(closeRect->anchoredPosition().x, SettingsWindow::kCloseButtonShownX);
}

TEST_F(SettingsWindowTest, ThePrivacyButtonOpensThePrivacyPolicyPage) {
  // The address comes from the build settings, so they must be loaded before the button is
  // clicked.
  BuildSettings::Load(settingstest::ContentPath("settings/build.json"));
  const std::string address = BuildSettings::Get().privacyPolicyAddress;
  ASSERT_FALSE(address.empty());
  window->OpenWindow();
  ASSERT_TRUE(testsupport::ClickButton("SettingsWindow/Panel/PrivacyButton"));
  // Comparing with a list of one also rules out opening the page twice.
  EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{address});
}

TEST_F(SettingsWindowTest, AWindowWithoutItsPartsStillPausesAndResumes) {
  GameObject* bare = MakeAsleep("BareWindow");
  SettingsWindow* w = Add<SettingsWindow>(bare);
  w->OpenWindow();
  Step();
  EXPECT_TRUE(bare->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.f);
  // No frame runs between this call and the checks, so hiding and resuming must be done by the
  // time it returns.
  w->CloseWindow();
  EXPECT_FALSE(bare->activeSelf()) << "nothing to shrink, so it closes at once";
  EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
