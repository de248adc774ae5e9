/*
 * Moves the character while the pointer is held and ends the level near the finish. Each frame
 * runs the base update, then the press, hold and release steps, then the distance test, so a step
 * that reaches the finish counts in the same frame. The Run animation follows press and release.
 */
#include "runner/TapToMoveTypeController.h"

#include "common/CheckAnimator.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"

void TapToMoveTypeController::Start() {
  BaseTypeController::Start();
  SetAnimatorBool(AnimatorParameter::Run, false);  // waits for the first touch
}

void TapToMoveTypeController::Update() {
  // After the finish neither the base update nor the input runs, so the character stands still and
  // the event is not raised again.
  if (_isFinished) return;
  BaseTypeController::Update();
  if (engine::Input::GetMouseButtonDown(0)) SetAnimatorBool(AnimatorParameter::Run, true);
  if (engine::Input::GetMouseButton(0)) {
    engine::Transform& t = transform();
    const float dt = engine::Time::deltaTime();
    // The world forward is applied along the character's own axes, as the level's walk was tuned.
    t.Translate(t.forward() * (_playerSpeed * dt));
    // Releasing keeps the time gathered so far: with _timeToUpdate at 1, two holds of 0.6 s give
    // one tick. The tick resets the timer to 0, and the excess 0.2 s is not carried over.
    _currentTime += dt;
    if (_currentTime > _timeToUpdate) {
      _currentTime = 0.f;
      PickEventHandler::RaiseOnPickObject(ObjectType::Right, kProgressPerTick);
    }
  }
  if (engine::Input::GetMouseButtonUp(0)) SetAnimatorBool(AnimatorParameter::Run, false);
  // This is a distance to a point, not a line to pass: being off to the side counts too, and the
  // character must come within 0.5 units.
  if (_finishLine && engine::Distance(transform().position(), _finishLine->position()) < kFinishRadius) {
    SetAnimatorBool(AnimatorParameter::Run, false);
    _isFinished = true;
    GameEventHandler::RaiseOnLevelFinish();
  }
}

// The walk ends only at the finish line: without one the level never ends.
ENGINE_CONTENT_RULE(TapToMoveFinishLine) {
  return engine::content::ForEachComponent<TapToMoveTypeController>(roots, [](const TapToMoveTypeController& c) {
    return c._finishLine ? std::string()
                         : engine::Str("TapToMoveTypeController '", c.name(),
                                       "': _finishLine is not set; the walk ends only there");
  });
}

ENGINE_COMPONENT(TapToMoveTypeController) {
  Base<BaseTypeController>();
  Field("_playerSpeed", &TapToMoveTypeController::_playerSpeed);
  Field("_finishLine", &TapToMoveTypeController::_finishLine);
  Field("_timeToUpdate", &TapToMoveTypeController::_timeToUpdate);
}
