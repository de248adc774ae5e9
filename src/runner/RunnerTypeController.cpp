#include "runner/RunnerTypeController.h"

#include "common/GameEventHandler.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "platform/input/ManualTranslate.h"
#include "platform/input/MultiUpdate.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tweens.h"
#include "runner/CrowdMaker.h"
#include "runner/WeightController.h"

namespace tw = engine::tween;

void RunnerTypeController::Start() {
  BaseTypeController::Start();
  _leanManualTranslate = GetComponent<engine::ManualTranslate>();
  crowdMaker = GetComponent<CrowdMaker>();
}

void RunnerTypeController::OnEnable() {
  GameEventHandler::onLevelFailed.Subscribe(this, &RunnerTypeController::OnLevelFailed);
}

void RunnerTypeController::OnDisable() {
  GameEventHandler::onLevelFailed.Unsubscribe(this, &RunnerTypeController::OnLevelFailed);
}

void RunnerTypeController::Update() {
  BaseTypeController::Update();
  if (_isFinished) return;
  engine::Transform& t = transform();
  // Strictly beyond: a character standing on the line is still running.
  if (_finishLine && t.position().z > _finishLine->position().z) Finish();
  // The finishing frame still carries the character forward.
  t.Translate(engine::Vec3::forward * (_playerSpeed * engine::Time::deltaTime()));
}

void RunnerTypeController::LateUpdate() {
  // Also after the finish: the walk to the finish position and the scales stay on the track.
  engine::Transform& t = transform();
  engine::Vector3 p = t.position();
  p.x = engine::Mathf::Clamp(p.x, _minXPos, _maxXPos);
  t.SetPosition(p);
}

void RunnerTypeController::Finish() {
  engine::Transform& t = transform();
  engine::Animator* animator = PlayerAnimator();
  if (CheckAnimator::HasParameter(AnimatorParameter::Run, animator)) animator->SetBool(AnimatorParameter::Run, false);
  if (_finishPos) {
    if (CheckAnimator::HasParameter(_finishTriggerName, animator)) animator->SetTrigger(_finishTriggerName);
    // On the scales the jump takes the character instead.
    if (!_weightController) {
      tw::DOMove(t, _finishPos->position(), 1.f);
      tw::DORotate(t, _finishPos->eulerAngles(), 1.f, tw::RotateMode::Fast);
    }
  }
  _isFinished = true;
  if (_leanManualTranslate) _leanManualTranslate->SetEnabled(false);
  if (_weightController) {
    FinishOnScales();  // the weight controller raises level finished when the scales have settled
    return;
  }
  GameEventHandler::RaiseOnLevelFinish();
}

void RunnerTypeController::FinishOnScales() {
  if (crowdMaker) crowdMaker->SetFinished(true);
  _weightController->ActivateFinish();
  if (crowdMaker) crowdMaker->JumpOntoPlatform();
  engine::Transform& t = transform();
  // The jump's end is a place on the player's pan; without a pan there is nowhere to jump to.
  if (engine::Transform* platform = _weightController->MyWeightPlatform()) {
    t.SetParent(platform, true);
    tw::DOLocalJump(t, {0.f, 0.5f, -2.5f}, 1.f, 1, 1.f);
  }
  tw::DORotate(t, {0.f, 180.f, 0.f}, 1.f, tw::RotateMode::Fast);
}

void RunnerTypeController::OnLevelFailed() {
  SetAnimatorBool(AnimatorParameter::Run, false);
  if (_leanManualTranslate) _leanManualTranslate->SetEnabled(false);
  _isFinished = true;
}

// The run ends only beyond the finish line: without one the character runs on for ever.
ENGINE_CONTENT_RULE(RunnerFinishLine) {
  return engine::content::ForEachComponent<RunnerTypeController>(roots, [](const RunnerTypeController& c) {
    return c._finishLine
               ? std::string()
               : engine::Str("RunnerTypeController '", c.name(), "': _finishLine is not set; the run ends only there");
  });
}

ENGINE_COMPONENT(RunnerTypeController) {
  Base<BaseTypeController>();
  Field("_playerSpeed", &RunnerTypeController::_playerSpeed);
  Field("_minXPos", &RunnerTypeController::_minXPos);
  Field("_maxXPos", &RunnerTypeController::_maxXPos);
  Field("_finishLine", &RunnerTypeController::_finishLine);
  Field("_finishPos", &RunnerTypeController::_finishPos);
  Field("_weightController", &RunnerTypeController::_weightController);
  Field("_finishTriggerName", &RunnerTypeController::_finishTriggerName);
  Field("_leanMultiUpdate", &RunnerTypeController::_leanMultiUpdate);
}
