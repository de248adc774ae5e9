#pragma once
// StackCollectable: a ball of the ball levels. Touched by the character or by another ball it joins the
// character's line (StackCollector); once beyond the finish goals' line it leaves the line and is sent
// into a goal (FinishLevel). A drawing hand can reveal the picture on it.
#include "platform/core/Core.h"

namespace engine {
class Renderer;
class Rigidbody;
}  // namespace engine
class FinishLevel;

class StackCollectable : public engine::Component {
 public:
  static constexpr int kBallLayer = 15;

  // Configuration.
  float _valueToUpdate = 0.02f;  // for the designers; not read

  bool InFinish() const { return _inFinish; }

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void OnHandWrite(engine::Transform* written);

  engine::Ref<engine::Rigidbody> _rigidBody;
  engine::Ref<engine::Renderer> _renderer;
  engine::Ref<FinishLevel> _finishLevel;
  bool _inFinish = false;
};
