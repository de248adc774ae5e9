#pragma once
// WallTrigger: the trigger of a money wall. A stack higher than the wall leaves the wall's power in
// bills behind and loses progress; a stack not higher than it passes and the wall sinks. A wall acts
// once.
#include "platform/core/Core.h"

namespace engine {
class Rigidbody;
}
class WallObstacle;

class WallTrigger : public engine::Component {
 public:
  static constexpr float kProgressPerBill = -0.05f;

  bool Used() const { return _used; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<WallObstacle> _wallObstacle;
  engine::Ref<engine::Rigidbody> _wallRb;
  bool _used = false;
};
