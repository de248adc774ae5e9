#pragma once
// JustMarried::CameraMover: the wedding camera keeps the couple's path in the middle of the screen and
// follows the followed character along z at the distance it had when the level started.
#include "platform/core/Core.h"

namespace JustMarried {

class CameraMover : public engine::Component {
 public:
  // Configuration.
  engine::Ref<engine::Transform> _player;

  void SetPivot(engine::Transform* player) { _player = player; }
  engine::Vector3 Offset() const { return _offset; }

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vector3 _offset{0, 0, 0};  // character minus camera
};

}  // namespace JustMarried
