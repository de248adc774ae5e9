#pragma once
// Daemons::DaemonGate: a gate across the devils-and-hearts road that chooses one of the partner's
// looks. When the runner reaches it, the side the runner is on (left below x = 0, right from x = 0 on)
// is stored as the partner's skin, hair or eye colour (0 left, 1 right) and that side's picture shrinks
// away. A gate is crossed once; one never reached leaves the stored look as it was.
#include "platform/core/Core.h"

namespace engine {
class SpriteRenderer;
}
class BaseTypeController;

namespace Daemons {

enum class GateType { Skin = 0, Hair = 1, Eyes = 2 };
enum class GateSide { Left = 0, Right = 1 };

class DaemonGate : public engine::Component {
 public:
  static constexpr float kCrossDistance = 1.f;  // gate z less player z below this: crossed
  static constexpr float kShrinkSeconds = 1.f;

  // Configuration.
  GateType gateType = GateType::Skin;
  engine::Ref<engine::SpriteRenderer> _leftSprite;
  engine::Ref<engine::SpriteRenderer> _rightSprite;

  bool IsActivated() const { return _isActivated; }

  void Start() override;
  void Update() override;

 private:
  engine::Ref<BaseTypeController> _player;
  bool _isActivated = false;
};

}  // namespace Daemons
