#include "platform/input/ManualTranslate.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRaycast.h"

namespace engine {

void ManualTranslate::Translate(Vector2 screenDelta) {
  const Vector3 move = (_horizontalAxis * screenDelta.x + _verticalAxis * screenDelta.y) * _sensitivity;
  if (move == Vector3{0, 0, 0}) return;
  transform().Translate(move, _localSpace ? Space::Self : Space::World);
}

void ManualTranslate::Update() {
  // A press that began on the UI (a window, a button) is the UI's, not a drag of the world.
  if (!Input::GetMouseButton(0) || UiRaycast::PressBeganOverElement()) return;
  Translate(Input::pointerDelta());
}

ENGINE_COMPONENT(ManualTranslate) {
  Field("_horizontalAxis", &ManualTranslate::_horizontalAxis);
  Field("_verticalAxis", &ManualTranslate::_verticalAxis);
  Field("_sensitivity", &ManualTranslate::_sensitivity);
  Field("_localSpace", &ManualTranslate::_localSpace);
}

}  // namespace engine
