#pragma once
// Animator: plays an AnimatorController and holds the values of its parameters. What a test or a
// viewer reads is kept: bool, float and int values, triggers fired (this frame and in total, by name)
// and the states asked for with Play.
//
// A parameter the controller does not have, or a call of the wrong kind (SetBool on a trigger), is
// ignored with one warning per animator and name, as the phone engine does; without a controller
// every call is ignored quietly.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/AnimatorController.h"

namespace engine {

class Animator : public Component {
 public:
  // Configuration (scene data).
  Ref<AnimatorController> _controller;
  float _speed = 1.f;
  std::string _defaultState;

  Ref<AnimatorController> runtimeAnimatorController() const { return _controller; }
  void SetRuntimeAnimatorController(Ref<AnimatorController> c);

  // The controller's parameters, in order (a copy; empty without a controller).
  std::vector<AnimatorControllerParameter> parameters() const;
  int parameterCount() const;
  bool HasParameter(const std::string& name) const;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;  // a trigger reads as set until reset
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // Triggers fired during the current frame, in order, repeats included.
  std::vector<std::string> triggersThisFrame() const;
  // How many times a trigger was fired since the animator was made.
  int TriggerCount(const std::string& name) const;
  int totalTriggerCount() const;

  float speed() const { return _speed; }
  void SetSpeed(float s) { _speed = s; }

  // Jumps to a state by name; recorded.
  void Play(const std::string& stateName);
  const std::string& currentState() const { return currentState_; }
  const std::vector<std::string>& playedStates() const { return playedStates_; }
  // Back to the controller's defaults (values and pending triggers; counts are kept).
  void Rebind();

  void Awake() override;

 private:
  const AnimatorControllerParameter* Expect(const std::string& name, AnimatorControllerParameterType type,
                                            const char* call) const;
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::set<std::string> pendingTriggers_;
  std::map<std::string, int> triggerCounts_;
  std::vector<std::string> frameTriggers_;
  std::int64_t frameTriggersFrame_ = -1;
  std::string currentState_;
  std::vector<std::string> playedStates_;
  mutable std::set<std::string> warned_;
};

}  // namespace engine
