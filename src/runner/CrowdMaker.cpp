#include "runner/CrowdMaker.h"

#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "runner/CheckAnimator.h"
#include "runner/WeightController.h"

void CrowdMaker::JumpOntoPlatform() {
  engine::Debug::Log("Jump");
  if (_weightController) _weightController->JumpOntoPlatform(_playersInCrowd);
  // The camera rode on the character; from here on it keeps its place.
  if (engine::Camera* camera = engine::Camera::main()) camera->transform().SetParent(nullptr, true);
  for (const engine::Ref<engine::GameObject>& follower : _playersInCrowd) {
    if (!follower) continue;
    engine::Animator* animator = follower->GetComponentInChildren<engine::Animator>();
    if (!animator) continue;
    animator->SetBool(AnimatorParameter::Run, false);
    animator->SetTrigger(AnimatorParameter::Win);
  }
}

ENGINE_COMPONENT(CrowdMaker) {
  Field("_weightController", &CrowdMaker::_weightController);
  Method("JumpOntoPlatform", &CrowdMaker::JumpOntoPlatform);
}
