/*
 * The first trigger entry reports the pick's type and amount through PickEventHandler, with a
 * haptic pulse and an effect. _isPicked is set before the event is raised, so a further entry
 * finds the pick already counted.
 */
#include "levels/school/corridor/Collectable.h"

#include "common/EffectsContainer.h"
#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"

namespace SchoolCorridor {

void Collectable::Start() { effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>(); }

void Collectable::OnTriggerEnter(engine::Collider&) {
  if (_isPicked) return;
  _isPicked = true;
  VibrationManager::MediumHaptic();
  PickEventHandler::RaiseOnPickObject(objectType, _valueToUpdate);
  const int effect = objectType == ObjectType::Right ? kRightEffect : kWrongEffect;
  if (effectsContainer) effectsContainer->PlayEffect(effect, transform().position());
  // This removes the whole object, so it comes after the effect has read the position.
  if (!_isArch) engine::Object::Destroy(&gameObject());
}

}  // namespace SchoolCorridor

ENGINE_COMPONENT(SchoolCorridor::Collectable) {
  using C = SchoolCorridor::Collectable;
  Field("_valueToUpdate", &C::_valueToUpdate);
  Field("objectType", &C::objectType);
  Field("_isArch", &C::_isArch);
}
