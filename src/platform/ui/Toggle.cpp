/*
 * Keeps a toggle's state and its group's membership in step. A toggle is a member while it is
 * enabled: OnEnable joins, OnDisable leaves, and SetGroup moves an active one across. Taps and
 * code both end in Set, which stores the state, has the group turn the others off and then
 * notifies.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/core/Reflection.h"

namespace engine {

void Toggle::Set(bool value, bool notify) {
  if (_isOn == value) return;
  // Stored before anyone is told, so a listener that sets the same value again stops at the check
  // above.
  _isOn = value;
  if (_isOn && _group && isActiveAndEnabled()) _group->TurnOthersOff(this);
  if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::SetGroup(Ref<ToggleGroup> g) {
  // An inactive toggle just records its group here; OnEnable joins it later.
  if (_group && isActiveAndEnabled()) _group->Leave(this);
  _group = g;
  if (_group && isActiveAndEnabled()) {
    _group->Join(this);
    if (_isOn) _group->TurnOthersOff(this);
  }
}

bool Toggle::Click() {
  if (!CanBeTapped()) return false;
  // This limits taps alone: SetIsOn(false) from code can still leave the group with none on.
  if (_isOn && _group && !_group->allowSwitchOff()) return false;  // the group keeps one on
  SetIsOn(!_isOn);
  return true;
}

void Toggle::OnEnable() {
  if (_group) _group->Join(this);
}

void Toggle::OnDisable() {
  if (_group) _group->Leave(this);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (const Ref<Toggle>& t : members_)
    if (t && t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : members_)
    if (t) out.push_back(t.get());
  return out;
}

void ToggleGroup::Join(Toggle* t) {
  if (std::find(members_.begin(), members_.end(), Ref<Toggle>(t)) == members_.end()) members_.emplace_back(t);
}

void ToggleGroup::Leave(Toggle* t) { std::erase(members_, Ref<Toggle>(t)); }

void ToggleGroup::TurnOthersOff(Toggle* on) {
  // toggles() builds a separate list, so listeners that make toggles join or leave do not disturb
  // this loop.
  for (Toggle* t : toggles())
    if (t != on) t->SetIsOn(false);
}

ENGINE_COMPONENT(Toggle) {
  Base<Selectable>();
  Field("_isOn", &Toggle::_isOn);
  Field("_group", &Toggle::_group);
  Field("onValueChanged", &Toggle::onValueChanged, &UiEvent<bool>::persistent);
  Method("SetIsOn", &Toggle::SetIsOn);
}

ENGINE_COMPONENT(ToggleGroup) { Field("_allowSwitchOff", &ToggleGroup::_allowSwitchOff); }

}  // namespace engine
