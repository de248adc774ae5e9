/*
 * Keeps parameter values by name and records triggers and states; nothing is animated here.
 * Setters pass through Expect, which checks name and kind against the controller, and getters fall
 * back to the controller's default until a value is set. SetTrigger feeds three records: the
 * pending set, the totals, and the current frame's list. Rebind drops the values and pending
 * triggers but leaves the history.
 */
#include "platform/render/Animator.h"

#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace engine {

void Animator::Awake() {
  // A state chosen by Play before Awake is kept.
  if (currentState_.empty()) currentState_ = _defaultState;
}

void Animator::SetRuntimeAnimatorController(Ref<AnimatorController> c) {
  _controller = c;
  Rebind();
}

std::vector<AnimatorControllerParameter> Animator::parameters() const {
  return _controller ? _controller->parameters() : std::vector<AnimatorControllerParameter>{};
}

int Animator::parameterCount() const { return _controller ? static_cast<int>(_controller->parameters().size()) : 0; }

bool Animator::HasParameter(const std::string& paramName) const {
  return _controller && _controller->FindParameter(paramName) != nullptr;
}

// Returns the parameter only when both name and kind match, so a null result tells the setter to
// do nothing. `call` serves only the warning text.
const AnimatorControllerParameter* Animator::Expect(const std::string& paramName, AnimatorControllerParameterType type,
                                                    const char* call) const {
  if (!_controller) return nullptr;
  const AnimatorControllerParameter* p = _controller->FindParameter(paramName);
  if (p && p->type == type) return p;
  // insert().second is true only the first time a name is added, so a missing name and a wrong
  // kind share one warning per name.
  if (warned_.insert(paramName).second)
    Debug::LogWarning(Str("Animator '", name(), "': ", call, "('", paramName,
                          "'): ", p ? "the parameter is of another kind" : "parameter does not exist"));
  return nullptr;
}

void Animator::SetBool(const std::string& paramName, bool value) {
  if (Expect(paramName, AnimatorControllerParameterType::Bool, "SetBool")) bools_[paramName] = value;
}

bool Animator::GetBool(const std::string& paramName) const {
  if (!_controller) return false;
  const AnimatorControllerParameter* p = _controller->FindParameter(paramName);
  if (!p) return false;
  // Triggers never enter bools_; their state is whether the name is pending.
  if (p->type == AnimatorControllerParameterType::Trigger) return pendingTriggers_.count(paramName) > 0;
  auto it = bools_.find(paramName);
  return it != bools_.end() ? it->second : p->defaultBool;
}

void Animator::SetFloat(const std::string& paramName, float value) {
  if (Expect(paramName, AnimatorControllerParameterType::Float, "SetFloat")) floats_[paramName] = value;
}

float Animator::GetFloat(const std::string& paramName) const {
  const AnimatorControllerParameter* p = _controller ? _controller->FindParameter(paramName) : nullptr;
  if (!p) return 0.f;
  auto it = floats_.find(paramName);
  return it != floats_.end() ? it->second : p->defaultFloat;
}

void Animator::SetInteger(const std::string& paramName, int value) {
  if (Expect(paramName, AnimatorControllerParameterType::Int, "SetInteger")) ints_[paramName] = value;
}

int Animator::GetInteger(const std::string& paramName) const {
  const AnimatorControllerParameter* p = _controller ? _controller->FindParameter(paramName) : nullptr;
  if (!p) return 0;
  auto it = ints_.find(paramName);
  return it != ints_.end() ? it->second : p->defaultInt;
}

void Animator::SetTrigger(const std::string& paramName) {
  if (!Expect(paramName, AnimatorControllerParameterType::Trigger, "SetTrigger")) return;
  pendingTriggers_.insert(paramName);
  ++triggerCounts_[paramName];
  const std::int64_t frame = Time::frameCount();
  // The list is emptied lazily, by the first trigger of a new frame. Two triggers in frame 10 give
  // two entries; one in frame 11 clears them and leaves one.
  if (frame != frameTriggersFrame_) {
    frameTriggers_.clear();
    frameTriggersFrame_ = frame;
  }
  frameTriggers_.push_back(paramName);
}

void Animator::ResetTrigger(const std::string& paramName) {
  if (Expect(paramName, AnimatorControllerParameterType::Trigger, "ResetTrigger")) pendingTriggers_.erase(paramName);
}

std::vector<std::string> Animator::triggersThisFrame() const {
  // With no trigger since, the list still holds an older frame's names, so the frame number is
  // compared first.
  return frameTriggersFrame_ == Time::frameCount() ? frameTriggers_ : std::vector<std::string>{};
}

int Animator::TriggerCount(const std::string& paramName) const {
  auto it = triggerCounts_.find(paramName);
  return it == triggerCounts_.end() ? 0 : it->second;
}

int Animator::totalTriggerCount() const {
  int total = 0;
  for (const auto& [n, count] : triggerCounts_) total += count;
  return total;
}

void Animator::Play(const std::string& stateName) {
  // The name is not checked against the controller's states.
  currentState_ = stateName;
  playedStates_.push_back(stateName);
}

// Clearing the maps is enough to restore defaults, since the getters read them from the
// controller. Trigger counts, played states and warned names stay.
void Animator::Rebind() {
  bools_.clear();
  floats_.clear();
  ints_.clear();
  pendingTriggers_.clear();
  currentState_ = _defaultState;
}

ENGINE_COMPONENT(Animator) {
  Field("_controller", &Animator::_controller);
  Field("_speed", &Animator::_speed);
  Field("_defaultState", &Animator::_defaultState);
  Method("SetTrigger", &Animator::SetTrigger);
  Method("Play", &Animator::Play);
}

}  // namespace engine
