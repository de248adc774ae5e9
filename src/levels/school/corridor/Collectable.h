#pragma once
// SchoolCorridor::Collectable: a corridor pick-up. Whatever passes through it sends its amount to the
// HUD bar as a right or a wrong pick, with a pulse and an effect; a plain pick-up then disappears,
// an arch stays. Each counts once: walking in and out of an arch does not pick it again.
#include "common/PickEventHandler.h"
#include "platform/core/Core.h"

namespace Effects {
class EffectsContainer;
}

namespace SchoolCorridor {

class Collectable : public engine::Component {
 public:
  static constexpr int kRightEffect = 4;
  static constexpr int kWrongEffect = 5;

  // Configuration.
  float _valueToUpdate = 0.01f;
  ObjectType objectType = ObjectType::Right;
  bool _isArch = false;

  bool IsPicked() const { return _isPicked; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<Effects::EffectsContainer> effectsContainer;
  bool _isPicked = false;
};

}  // namespace SchoolCorridor
