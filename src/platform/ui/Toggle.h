#pragma once
// Toggle: an on/off widget. onValueChanged is raised only when the state actually changes (through a
// tap or SetIsOn); SetIsOnWithoutNotify changes it silently. In a ToggleGroup, turning one toggle on
// turns the others off (each raising its own change), and a tap cannot turn the last one off unless
// the group allows it.
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  // Configuration (scene data).
  bool _isOn = true;
  Ref<ToggleGroup> _group;
  UiEvent<bool> onValueChanged;  // "onValueChanged" holds the scene listeners

  bool isOn() const { return _isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  Ref<ToggleGroup> group() const { return _group; }
  void SetGroup(Ref<ToggleGroup> g);

  // A tap: flips the state when the toggle can be tapped; returns whether the state changed.
  bool Click();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool value, bool notify);
};

class ToggleGroup : public Component {
 public:
  // Configuration (scene data).
  bool _allowSwitchOff = false;

  bool allowSwitchOff() const { return _allowSwitchOff; }
  bool AnyTogglesOn() const;
  // The enabled toggles of the group, in the order they joined.
  std::vector<Toggle*> toggles() const;

  // Called by Toggle.
  void Join(Toggle* t);
  void Leave(Toggle* t);
  void TurnOthersOff(Toggle* on);

 private:
  std::vector<Ref<Toggle>> members_;
};

}  // namespace engine
