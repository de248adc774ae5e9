#pragma once
// NerdCyberRunner::Collectable: a pick-up of the cyber runner's track. The runner's touch sends a right
// or a wrong pick to the HUD bar (0.01 or 0.05 by the pick-up's own _isRight) and drops a plus or a
// minus sign there. The first arch the runner passes chooses which side's bar the HUD shows; once one
// first arch has chosen, the others of the scene choose nothing. Each pick-up counts once; an arch
// stays after being passed, the others disappear.
#include "common/PickEventHandler.h"
#include "platform/core/Core.h"

namespace Effects {
class EffectsContainer;
}

namespace NerdCyberRunner {

class Collectable : public engine::Component {
 public:
  static constexpr float kChosenSideValue = 0.01f;  // a pick-up with _isRight
  static constexpr float kOtherSideValue = 0.05f;
  static constexpr int kRightEffect = 0;
  static constexpr int kWrongEffect = 1;

  // Configuration.
  ObjectType objectType = ObjectType::Right;
  bool _isArch = false;
  bool _isInitArch = false;
  bool _isRight = false;

  bool IsPicked() const { return _isPicked; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void ChooseSide(bool right);

  engine::Ref<Effects::EffectsContainer> effectsContainer;
  bool _isPicked = false;
};

}  // namespace NerdCyberRunner
