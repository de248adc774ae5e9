/*
 * Looks up the character's animator at the start and gives derived controllers null-checked ways
 * to drive it. Until an animator has been found, the two setters do nothing.
 */
#include "runner/BaseTypeController.h"

#include "common/CheckAnimator.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"

void BaseTypeController::Start() {
  _playerAnimator = GetComponentInChildren<engine::Animator>();
  // The character's own object is the fallback when the search through its children finds none.
  if (!_playerAnimator) _playerAnimator = GetComponent<engine::Animator>();
  if (CheckAnimator::HasParameter(AnimatorParameter::Run, PlayerAnimator()))
    _playerAnimator->SetBool(AnimatorParameter::Run, true);
}

void BaseTypeController::SetAnimatorBool(const char* name, bool value) const {
  if (engine::Animator* animator = PlayerAnimator()) animator->SetBool(name, value);
}

void BaseTypeController::SetAnimatorTrigger(const char* name) const {
  if (engine::Animator* animator = PlayerAnimator()) animator->SetTrigger(name);
}

ENGINE_COMPONENT(BaseTypeController) {}
