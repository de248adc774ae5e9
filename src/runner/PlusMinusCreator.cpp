/*
 * Spawns a sign where a pick event points. The two listeners work through one flag: OnChooseSide
 * stores the side and OnCreatePlusMinus reads it at each request, so a side must be announced
 * before the picks it should affect. Until then the configured value counts.
 */
#include "runner/PlusMinusCreator.h"

#include "platform/core/Reflection.h"
#include "runner/BaseTypeController.h"

void PlusMinusCreator::OnEnable() {
  PickEventHandler::onChooseSide.Subscribe(this, &PlusMinusCreator::OnChooseSide);
  PickEventHandler::onCreatePlusMinus.Subscribe(this, &PlusMinusCreator::OnCreatePlusMinus);
}

void PlusMinusCreator::OnDisable() {
  PickEventHandler::onChooseSide.Unsubscribe(this, &PlusMinusCreator::OnChooseSide);
  PickEventHandler::onCreatePlusMinus.Unsubscribe(this, &PlusMinusCreator::OnCreatePlusMinus);
}

void PlusMinusCreator::OnChooseSide(bool pickSide) { _isRightactivated = pickSide; }

void PlusMinusCreator::OnCreatePlusMinus(engine::Transform* at, ObjectType isRight) {
  if (!at) return;
  // Compares two yes/no answers: a wrong pick on the left is false == false, a plus; a right pick
  // there is true == false, a minus.
  const bool plus = (isRight == ObjectType::Right) == _isRightactivated;
  const engine::Ref<engine::GameObject>& sign = plus ? _plusObj : _minusObj;
  if (!sign) return;
  const BaseTypeController* character = engine::FindObjectOfType<BaseTypeController>();
  const engine::Quaternion rotation = character ? character->transform().rotation() : engine::Quaternion{1, 0, 0, 0};
  engine::Instantiate(*sign, at->position(), rotation);
}

ENGINE_COMPONENT(PlusMinusCreator) {
  Field("_plusObj", &PlusMinusCreator::_plusObj);
  Field("_minusObj", &PlusMinusCreator::_minusObj);
  Field("_isRightactivated", &PlusMinusCreator::_isRightactivated);
}
