#pragma once
// MathGate: a two-sided answer gate; one side is the right answer. Passing it sinks the chosen answer's
// label; the right one plays its effect and moves the progress bar.
#include <vector>

#include "common/GateTypes.h"
#include "platform/core/Core.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine
class BaseTypeController;

class MathGate : public engine::Component {
 public:
  // Configuration.
  bool _useSprites = true;  // for the designers; not read
  GATE_SIDE _rightSide = GATE_SIDE::Left;
  std::vector<engine::Ref<engine::Text>> _texts;  // 0 left answer, 1 right answer
  engine::Ref<engine::ParticleSystem> _rightAnswerEffect;

  bool IsActivated() const { return _isActivated; }

  void Start() override;
  void Update() override;

 private:
  engine::Ref<BaseTypeController> _player;
  bool _isActivated = false;
};

// MathPlayer: marks the character of the math-gate level; it has no behaviour.
class MathPlayer : public engine::Component {};
