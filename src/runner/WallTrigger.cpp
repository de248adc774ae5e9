/*
 * Settles a wall's contact once by comparing its power with the stack's count, and either takes
 * bills and progress or lowers the trigger's object.
 */
#include "runner/WallTrigger.h"

#include "common/PickEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "runner/StackUpCollector.h"
#include "runner/WallObstacle.h"

void WallTrigger::Start() {
  _wallObstacle = GetComponentInParent<WallObstacle>();
  _wallRb = GetComponent<engine::Rigidbody>();
}

void WallTrigger::OnTriggerEnter(engine::Collider& other) {
  StackUpCollector* collector = other.gameObject().GetComponent<StackUpCollector>();
  // A second contact (another collider of the character, or the same one again) takes nothing more.
  if (!collector || _used) return;
  _used = true;
  if (_wallRb) engine::Object::Destroy(_wallRb.get());
  // Without a WallObstacle above it the power is 0, so a stack with bills loses none.
  const int power = _wallObstacle ? _wallObstacle->WallPower() : 0;
  // The comparison is strict. At power 2, a stack of 3 keeps one bill and the progress event
  // carries -0.1; a stack of 2 keeps both and the wall sinks.
  if (power < collector->TotalStackCount()) {
    PickEventHandler::RaiseOnPickObject(ObjectType::Right, static_cast<float>(power) * kProgressPerBill);
    collector->RemoveFromStack(power);
    return;
  }
  engine::tween::DOMoveY(transform(), -1.f, 0.2f);
}

ENGINE_COMPONENT(WallTrigger) {}
