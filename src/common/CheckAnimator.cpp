/*
 * Scans the controller's parameters on each call, comparing names only, so a parameter of any type
 * matches and the letter case must agree.
 */
#include "common/CheckAnimator.h"

#include "platform/render/Animator.h"

bool CheckAnimator::HasParameter(const std::string& paramName, const engine::Animator* animator) {
  if (!animator) return false;
  const engine::Ref<engine::AnimatorController> controller = animator->runtimeAnimatorController();
  if (!controller) return false;
  for (const engine::AnimatorControllerParameter& p : controller->parameters())
    if (p.name == paramName) return true;
  return false;
}
