/*
 * Keeps the camera at x = 0 and its own height, moving it only along z behind the followed
 * character.
 */
#include "levels/wedding/just_married/CameraMover.h"

#include "platform/core/Reflection.h"

namespace JustMarried {

void CameraMover::Start() {
  if (_player) _offset = _player->position() - transform().position();
}

void CameraMover::LateUpdate() {
  if (!_player) return;
  engine::Transform& t = transform();
  // With the character starting at z = 0 and the camera at -8, the offset is 8; at z = 30 the
  // camera stands at 22.
  t.SetPosition({0.f, t.position().y, _player->position().z - _offset.z});
}

}  // namespace JustMarried

ENGINE_COMPONENT(JustMarried::CameraMover) { Field("_player", &JustMarried::CameraMover::_player); }
