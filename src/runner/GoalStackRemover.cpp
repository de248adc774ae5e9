/*
 * Eats a ball that touches the goal, lowers the power shown on the label and destroys the goal
 * when the power reaches zero. The same trigger call then checks whether the touching object is a
 * collector with an empty stack, which fails the level.
 */
#include "runner/GoalStackRemover.h"

#include <string>

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "runner/StackCollectable.h"
#include "runner/StackCollector.h"

void GoalStackRemover::Start() {
  StackRemover::Start();
  ShowPower();
}

void GoalStackRemover::ShowPower() {
  if (_goalText) _goalText->SetText(std::to_string(_goalPower));
}

void GoalStackRemover::OnTriggerEnter(engine::Collider& other) {
  // A goal that took its last ball is gone, even while it waits for the end of the frame.
  if (gameObject().destroyPending()) return;
  engine::GameObject& touched = other.gameObject();
  StackCollectable* ball = touched.GetComponent<StackCollectable>();
  // A ball already marked for destruction can still touch something before it goes; counting it
  // would use up power for a ball that is spent.
  if (ball && !ball->destroyPending()) {
    Eat(*ball);
    if (effectsContainer)
      effectsContainer->OnPlayPositionEffect.Raise(kScoreEffect, transform().position() + engine::Vec3::forward * 0.4f);
    --_goalPower;
    ShowPower();
    // From a power of 2, the first ball leaves 1 and the second ends the goal. The test is for
    // exactly zero, so the configured power has to start at 1 or more.
    if (_goalPower == 0) {
      if (effectsContainer)
        effectsContainer->OnPlayPositionEffect.Raise(kDoneEffect, transform().position() + engine::Vector3{0, 0.5f, 0});
      engine::Object::Destroy(&gameObject());
    }
  }
  const StackCollector* collector = touched.GetComponent<StackCollector>();
  // The pending state is tested again because the block above may just have destroyed the goal,
  // and a completed goal must not fail the level.
  if (!collector || collector->StackCount() != 0 || gameObject().destroyPending()) return;
  GameEventHandler::RaiseOnLevelFailed();
  if (engine::Animator* animator = touched.GetComponentInChildren<engine::Animator>())
    animator->SetTrigger(AnimatorParameter::Fail);
}

ENGINE_COMPONENT(GoalStackRemover) {
  Base<StackRemover>();
  Field("_goalPower", &GoalStackRemover::_goalPower);
  Field("_goalText", &GoalStackRemover::_goalText);
}
