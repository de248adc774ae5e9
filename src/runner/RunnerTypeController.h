#pragma once
// RunnerTypeController: the character runs forward on its own and the player steers it sideways by
// dragging (a ManualTranslate on the same object does the steering; this controller only clamps it).
// Passing the finish line ends the run: the character walks to its finish position, or with a weight
// controller jumps onto the scale with its crowd.
#include <string>

#include "common/CheckAnimator.h"
#include "runner/BaseTypeController.h"

namespace engine {
class ManualTranslate;
class MultiUpdate;
}  // namespace engine
class CrowdMaker;
class WeightController;

class RunnerTypeController : public BaseTypeController {
 public:
  // Configuration.
  float _playerSpeed = 10.f;  // forward, units per second
  float _minXPos = -2.f;      // world x the steering may not leave
  float _maxXPos = 2.f;
  engine::Ref<engine::Transform> _finishLine;       // the run ends once the character's z is beyond its z
  engine::Ref<engine::Transform> _finishPos;        // optional: where the character walks and turns at the end
  engine::Ref<WeightController> _weightController;  // optional: the level ends on the scales
  std::string _finishTriggerName = AnimatorParameter::Win;
  engine::Ref<engine::MultiUpdate> _leanMultiUpdate;  // scene wiring only; the steering needs none

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Finish();
  void FinishOnScales();
  void OnLevelFailed();

  engine::Ref<engine::ManualTranslate> _leanManualTranslate;
  engine::Ref<CrowdMaker> crowdMaker;
};
