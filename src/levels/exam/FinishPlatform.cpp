/*
 * Ends the level on the first contact, whether it arrives as a trigger or as a collision, since
 * both callbacks share one handler.
 */
#include "levels/exam/FinishPlatform.h"

#include "common/GameEventHandler.h"
#include "levels/common/LevelActors.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

namespace ExamLevel {

void FinishPlatform::OnTriggerEnter(engine::Collider& other) { Touched(other); }

void FinishPlatform::OnCollisionEnter(engine::Collision& collision) {
  if (collision.collider) Touched(*collision.collider);
}

void FinishPlatform::Touched(engine::Collider& other) {
  if (_isReady) return;
  // Set before the event goes out, so another contact during the two-second walk-in cannot restart
  // the tweens or raise the finish again.
  _isReady = true;
  engine::Transform& body = LevelActors::BodyOf(other).transform();
  tw::DOMove(body, transform().position(), kWalkInTime);
  tw::DORotate(body, {0, 180, 0}, kTurnTime);
  GameEventHandler::RaiseOnLevelFinish();
}

}  // namespace ExamLevel

ENGINE_COMPONENT(ExamLevel::FinishPlatform) {}
