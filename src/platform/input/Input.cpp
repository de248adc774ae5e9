/*
 * Looks up the current engine's pointer sample on each query and reads one part of it. With no
 * engine current, buttons read as not pressed and position, delta and touch count as zero, so
 * callers need no check.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

namespace engine {
namespace {
const PointerInput* Pointer() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->pointer() : nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && Pointer() && Pointer()->down; }
bool Input::GetMouseButton(int button) { return button == 0 && Pointer() && Pointer()->held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Pointer() && Pointer()->up; }
Vector3 Input::mousePosition() {
  const PointerInput* p = Pointer();
  return p ? Vector3{p->position.x, p->position.y, 0.f} : Vector3{0, 0, 0};
}
Vector2 Input::pointerDelta() {
  const PointerInput* p = Pointer();
  return p ? p->delta : Vector2{0, 0};
}
int Input::touchCount() {
  const PointerInput* p = Pointer();
  return p ? p->touchCount : 0;
}

}  // namespace engine
