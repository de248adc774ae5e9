/*
 * Turns the runner's first contact into a fixed chain: a side choice if this is a first arch, then
 * the pick with its value, the effect, the plus or minus sign and, for anything but an arch,
 * removal. Pick-ups affect one another through _isPicked alone, which ChooseSide also sets on the
 * rival first arches.
 */
#include "levels/school/cyber/Collectable.h"

#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "runner/BaseTypeController.h"

namespace NerdCyberRunner {

void Collectable::Start() { effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>(); }

void Collectable::OnTriggerEnter(engine::Collider& other) {
  // Searching upward from the collider lets one on a child of the runner count; a touch by
  // anything else leaves the pick-up unspent.
  if (_isPicked || !other.GetComponentInParent<BaseTypeController>()) return;
  _isPicked = true;
  VibrationManager::MediumHaptic();
  const bool right = objectType == ObjectType::Right;
  // Must come before the value is worked out, because ChooseSide overwrites _isRight: a Right
  // first arch then raises 0.01, a Wrong one 0.05.
  if (_isInitArch) ChooseSide(right);
  const float value = _isRight ? kChosenSideValue : kOtherSideValue;
  PickEventHandler::RaiseOnPickObject(objectType, value);
  if (right) {
    engine::Debug::Log(_isRight ? "Plus" : "Minus");
    engine::Debug::Log("Right");
  }
  if (effectsContainer) effectsContainer->PlayEffect(right ? kRightEffect : kWrongEffect, transform().position());
  PickEventHandler::RaiseOnCreatePlusMinus(&transform(), objectType);
  if (!_isArch) engine::Object::Destroy(&gameObject());
}

void Collectable::ChooseSide(bool right) {
  // The side is chosen once per run: the first arches beside this one are spent with it.
  for (Collectable* arch : engine::FindObjectsOfType<Collectable>())
    if (arch != this && arch->_isInitArch) arch->_isPicked = true;
  _isRight = right;
  GameEventHandler::RaiseOnShowSlider(right);
  PickEventHandler::RaiseOnPickSide(right);
}

}  // namespace NerdCyberRunner

ENGINE_COMPONENT(NerdCyberRunner::Collectable) {
  using C = NerdCyberRunner::Collectable;
  Field("objectType", &C::objectType);
  Field("_isArch", &C::_isArch);
  Field("_isInitArch", &C::_isInitArch);
  Field("_isRight", &C::_isRight);
}
