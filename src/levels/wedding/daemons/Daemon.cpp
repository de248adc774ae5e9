/*
 * Raises a Wrong pick of 0.1 on each trigger entry; no picked flag is kept, so coming back costs
 * again.
 */
#include "levels/wedding/daemons/Daemon.h"

#include "common/CheckAnimator.h"
#include "common/PickEventHandler.h"
#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"

namespace Daemons {

void Daemon::Start() { _daemonAnimator = GetComponentInChildren<engine::Animator>(); }

void Daemon::OnTriggerEnter(engine::Collider&) {
  VibrationManager::MediumHaptic();
  // A model whose animator lacks the Smash parameter skips the animation but still costs progress.
  if (CheckAnimator::HasParameter(AnimatorParameter::Smash, _daemonAnimator.get()))
    _daemonAnimator->SetTrigger(AnimatorParameter::Smash);
  PickEventHandler::RaiseOnPickObject(ObjectType::Wrong, kValue);
}

}  // namespace Daemons

ENGINE_COMPONENT(Daemons::Daemon) {}
