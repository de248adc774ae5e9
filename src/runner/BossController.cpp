/*
 * Slides the boss to a fixed spot over two seconds with its run animation on. The tween's
 * completion then ends the run and triggers the look.
 */
#include "runner/BossController.h"

#include "common/CheckAnimator.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tweens.h"

void BossController::Start() {
  _bossAnimator = GetComponentInChildren<engine::Animator>();
  if (_bossAnimator) _bossAnimator->SetBool(AnimatorParameter::Run, true);
  // The callback keeps its own reference, so it does not reach through the component.
  engine::Ref<engine::Animator> animator = _bossAnimator;
  engine::tween::DOMove(transform(), {0.6f, 0.f, 2.f}, 2.f).OnComplete([animator] {
    if (!animator) return;
    animator->SetBool(AnimatorParameter::Run, false);
    animator->SetTrigger("Look");
  });
}

ENGINE_COMPONENT(BossController) { Field("_bossHead", &BossController::_bossHead); }
