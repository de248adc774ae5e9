#include "platform/input/MultiUpdate.h"

#include "platform/core/Reflection.h"
#include "platform/input/Input.h"

namespace engine {

void MultiUpdate::Update() {
  if (!Input::GetMouseButton(0)) return;
  const Vector2 d = Input::pointerDelta();
  if (d == Vector2{0, 0}) return;
  onDelta.Raise(d * _multiplier);
}

ENGINE_COMPONENT(MultiUpdate) { Field("_multiplier", &MultiUpdate::_multiplier); }

}  // namespace engine
