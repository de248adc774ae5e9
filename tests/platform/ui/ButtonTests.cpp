/*
 * Drives buttons and toggles through Click and checks which listeners hear of it. An event has two
 * sets of listeners: persistent calls, wired by target and method name as scene data does, and
 * run-time ones added by code. UiProbe is the target of the persistent calls and records what
 * reaches it; SetUp wires one such call to button_, so probe_->hits goes up by one for a click
 * that gets through. The toggle tests reuse this fixture and its probe.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "UiTest.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"

namespace {
using namespace engine;

// What scene data wires to widget events: a component with scene-callable methods.
class UiProbe : public Component {
 public:
  int hits = 0;
  std::vector<bool> flags;
  void Hit() { ++hits; }
  void Flag(bool v) { flags.push_back(v); }
};

// Persistent calls name their method by text, so the strings registered here must match those used
// in the tests.
ENGINE_COMPONENT(UiProbe) {
  Method("Hit", &UiProbe::Hit);
  Method("Flag", &UiProbe::Flag);
}

class ButtonTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    probe_ = Add<UiProbe>(Make("probe"));
    button_ = Add<Button>(Make("Next"));
    // Target, method name and fixed argument; the empty third part means that there is no fixed
    // argument.
    button_->onClick.persistent.calls.push_back({probe_, "Hit", {}});
  }
  UiProbe* probe_ = nullptr;
  Button* button_ = nullptr;
};

TEST_F(ButtonTest, RemovingRunTimeListenersKeepsTheSceneListeners) {
  int a = 0, b = 0, anonymous = 0;
  // Only the addresses count: they identify a listener for removal, so the equal values do no harm
  // but the two variables must be separate objects.
  const int keyA = 0, keyB = 0;
  button_->onClick.AddListener(&keyA, [&] { ++a; });
  button_->onClick.AddListener(&keyB, [&] { ++b; });
  // Added without a key, so removing by key cannot reach it and it stays until RemoveAllListeners.
  button_->onClick.AddListener([&] { ++anonymous; });
  ASSERT_TRUE(button_->Click());
  EXPECT_EQ((std::vector<int>{probe_->hits, a, b, anonymous}), (std::vector<int>{1, 1, 1, 1}));

  button_->onClick.RemoveListener(&keyA);
  button_->Click();
  EXPECT_EQ((std::vector<int>{probe_->hits, a, b, anonymous}), (std::vector<int>{2, 1, 2, 2}));

  button_->onClick.RemoveAllListeners();
  button_->Click();
  EXPECT_EQ((std::vector<int>{probe_->hits, a, b, anonymous}), (std::vector<int>{3, 1, 2, 2}))
      << "the scene listener stays";
  EXPECT_EQ(button_->onClick.GetPersistentEventCount(), 1);
}

TEST_F(ButtonTest, AMemberListenerIsRemovedByTheSameObjectAndMember) {
  UiProbe* other = Add<UiProbe>(Make("other"));
  button_->onClick.AddListener(other, &UiProbe::Hit);
  button_->onClick.AddListener(probe_, &UiProbe::Hit);
  // Both run-time listeners share the member function, so matching on the member alone would also
  // drop the one on probe_ and leave its hits at 1.
  button_->onClick.RemoveListener(other, &UiProbe::Hit);
  button_->Click();
  EXPECT_EQ(other->hits, 0);
  EXPECT_EQ(probe_->hits, 2) << "its scene listener and its run-time one";
}

TEST_F(ButtonTest, AListenerMayRemoveListenersWhileTheClickRuns) {
  int later = 0;
  // This listener removes itself as well as the one after it. The event therefore has to run over
  // the listeners it had when the click began and keep them alive until it is done; walking the
  // live list would break here.
  button_->onClick.AddListener([&] { button_->onClick.RemoveAllListeners(); });
  button_->onClick.AddListener([&] { ++later; });
  button_->Click();
  EXPECT_EQ(later, 1) << "the click that removed it still reaches it";
  button_->Click();
  EXPECT_EQ(later, 1);
}

TEST_F(ButtonTest, AClickReachesOnlyAButtonATapWouldReach) {
  GameObject* panel = Make("panel");
  button_->transform().SetParent(&panel->transform());
  auto* group = Add<CanvasGroup>(panel);
  // Each case puts one obstacle in place and takes it away again, so that the next case is refused
  // for its own reason alone.
  struct Case {
    const char* what;
    std::function<void()> set, undo;
  };
  const Case cases[] = {
      {"not interactable", [&] { button_->SetInteractable(false); }, [&] { button_->SetInteractable(true); }},
      {"disabled", [&] { button_->SetEnabled(false); }, [&] { button_->SetEnabled(true); }},
      {"inactive parent", [&] { panel->SetActive(false); }, [&] { panel->SetActive(true); }},
      {"group not interactable", [&] { group->SetInteractable(false); }, [&] { group->SetInteractable(true); }},
      {"group lets taps through", [&] { group->SetBlocksRaycasts(false); }, [&] { group->SetBlocksRaycasts(true); }},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_FALSE(button_->Click()) << c.what;
    c.undo();
  }
  EXPECT_EQ(probe_->hits, 0);
  group->SetAlpha(0.f);
  // This click also proves that the undo steps worked. The count of 1 after it shows that the five
  // refused clicks were not counted.
  EXPECT_TRUE(button_->Click()) << "an invisible button still takes taps";
  EXPECT_EQ(button_->clickCount(), 1);
}

TEST_F(ButtonTest, ACopyKeepsTheSceneListenersButNotTheRunTimeOnes) {
  int runtime = 0;
  button_->onClick.AddListener([&] { ++runtime; });
  // The probe is not part of the copied object, so the copied persistent call still points at the
  // same probe_ and the copy's click shows up in its hits.
  Button* copy = Instantiate(*button_);
  copy->Click();
  EXPECT_EQ(probe_->hits, 1);
  EXPECT_EQ(runtime, 0);
  EXPECT_EQ(copy->onClick.listenerCount(), 0);
}

TEST_F(ButtonTest, TheUiHelpersFindAndTapButtonsByName) {
  // A second button that exists but cannot be tapped, so the helpers have to tell being found by
  // name from being tappable.
  Add<Button>(Make("Locked"))->SetInteractable(false);
  EXPECT_TRUE(testsupport::ClickButton("Next"));
  EXPECT_FALSE(testsupport::ClickButton("Locked"));
  EXPECT_EQ(probe_->hits, 1);
  EXPECT_EQ(testsupport::TappableButtons(), (std::vector<std::string>{"Next"}));
}

class ToggleTest : public ButtonTest {};

TEST_F(ToggleTest, ValueChangedIsRaisedOnlyOnAChange) {
  struct Case {
    bool start, set, raised;
  };
  // All four pairs of old and new value; the event is due exactly when the two differ.
  for (Case c :
       {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
    auto* t = Add<Toggle>(Make("switch"));
    // Sets the starting state before the listener is added, so seen can hold nothing but the
    // effect of SetIsOn.
    t->SetIsOnWithoutNotify(c.start);
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    t->SetIsOn(c.set);
    // The braces make a list with the one element c.set, not a vector of that size.
    EXPECT_EQ(seen, c.raised ? std::vector<bool>{c.set} : std::vector<bool>{}) << c.start << " -> " << c.set;
    EXPECT_EQ(t->isOn(), c.set);
  }
}

TEST_F(ToggleTest, WithoutNotifyIsSilentAndSceneListenersGetTheNewValue) {
  auto* t = Add<Toggle>(Make("sound"));
  t->onValueChanged.persistent.calls.push_back({probe_, "Flag", {}});              // no fixed argument: gets the value
  t->onValueChanged.persistent.calls.push_back({probe_, "Flag", SceneArg(true)});  // a fixed argument
  // Puts the toggle in a known off state, so that the click below turns it on whatever its default
  // is.
  t->SetIsOnWithoutNotify(false);
  EXPECT_TRUE(probe_->flags.empty());
  EXPECT_TRUE(t->Click());
  EXPECT_EQ(probe_->flags, (std::vector<bool>{true, true}));
  t->Click();
  // The second click turns the toggle off: the call without an argument gets the new value false,
  // the other one gets its fixed true again.
  EXPECT_EQ(probe_->flags, (std::vector<bool>{true, true, false, true}));
}

TEST_F(ToggleTest, AGroupKeepsOneToggleOn) {
  auto* group = Add<ToggleGroup>(Make("grid"));
  std::vector<Toggle*> cells;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    auto* t = Add<Toggle>(Make("cell" + std::to_string(i)));
    // State first, then group, then listener: the group receives a single toggle that is on, and
    // the set-up adds nothing to changes.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    t->onValueChanged.AddListener([&changes, i](bool) { ++changes[i]; });
    cells.push_back(t);
  }
  EXPECT_TRUE(cells[2]->Click());
  EXPECT_FALSE(cells[0]->isOn());
  EXPECT_TRUE(cells[2]->isOn());
  // Cell 0 was switched off by the group and is told so; cell 1 was off already and hears nothing.
  EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
  EXPECT_FALSE(cells[2]->Click()) << "the last one on cannot be tapped off";
  EXPECT_TRUE(cells[2]->isOn());
  // With this set, the same tap that was refused above is taken and may leave the group with no
  // toggle on.
  group->_allowSwitchOff = true;
  EXPECT_TRUE(cells[2]->Click());
  EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
