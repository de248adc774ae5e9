#include "platform/input/MultiUpdate.h"

#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRaycast.h"

namespace engine {

void MultiUpdate::Update() {
  // A press that began on the UI (a window, a button) is the UI's, not a drag of the world.
  if (!Input::GetMouseButton(0) || UiRaycast::PressBeganOverElement()) return;
  const Vector2 d = Input::pointerDelta();
  if (d == Vector2{0, 0}) return;
  onDelta.Raise(d * _multiplier);
}

ENGINE_COMPONENT(MultiUpdate) { Field("_multiplier", &MultiUpdate::_multiplier); }

}  // namespace engine
