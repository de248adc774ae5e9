#pragma once
// Gate: a two-sided appearance choice across the track. It fires once, when the character passes its
// plane (see GateRule); the side is the half of the track the character is on. The choice is saved in
// the profile and announced to the GateCrosser, which shows it on the preview character.
#include "common/GateTypes.h"
#include "platform/core/Core.h"
#include "runner/InstanceEvent.h"

namespace engine {
class SpriteRenderer;
}
class BaseTypeController;
class GateSettings;

class Gate : public engine::Component {
 public:
  // Configuration.
  engine::Ref<GateSettings> gateSettings;
  engine::Ref<engine::SpriteRenderer> _leftSprite;
  engine::Ref<engine::SpriteRenderer> _rightSprite;
  engine::Ref<engine::SpriteRenderer> _leftGradient;
  engine::Ref<engine::SpriteRenderer> _rightGradient;
  bool _useSprites = true;
  GATE_TYPE _gateType = GATE_TYPE::Sex;

  // Raised once, when the gate fires.
  InstanceEvent<GATE_TYPE, GATE_SIDE> OnCrossGate;

  bool IsActivated() const { return _isActivated; }

  void Start() override;
  void Update() override;

 protected:
  // The chosen side's panel sinks into the track.
  void SinkPanel(GATE_SIDE side);

  bool _isActivated = false;

 private:
  engine::Ref<BaseTypeController> _player;
};
