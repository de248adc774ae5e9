#pragma once
// CrowdMaker: the crowd of followers that runs with the runner, on the runner's own object.
//
// So far only the weighing finish that the runner starts is here; gathering, losing and arranging
// followers come with the crowd mechanics.
#include <vector>

#include "platform/core/Core.h"

class WeightController;

class CrowdMaker : public engine::Component {
 public:
  // Configuration.
  engine::Ref<WeightController> _weightController;

  // Set by the runner at the weighing finish; stops the formation pull.
  bool IsFinished() const { return _isFinished; }
  void SetFinished(bool value) { _isFinished = value; }

  // The followers, in joining order (the leader is not one of them).
  const std::vector<engine::Ref<engine::GameObject>>& PlayersInCrowd() const { return _playersInCrowd; }

  // The weighing finish: the followers jump onto the scale and cheer, and the camera stays behind.
  void JumpOntoPlatform();

 private:
  std::vector<engine::Ref<engine::GameObject>> _playersInCrowd;
  bool _isFinished = false;
};
