/*
 * Raises a Right pick of 0.1 for the first collider that enters, whatever it belongs to, since the
 * collider is not examined.
 */
#include "levels/wedding/daemons/Collectable.h"

#include "common/PickEventHandler.h"
#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"

namespace Daemons {

void Collectable::OnTriggerEnter(engine::Collider&) {
  if (_isPicked) return;
  _isPicked = true;
  VibrationManager::MediumHaptic();
  PickEventHandler::RaiseOnPickObject(ObjectType::Right, kValue);
  engine::Object::Destroy(&gameObject());
}

}  // namespace Daemons

ENGINE_COMPONENT(Daemons::Collectable) {}
