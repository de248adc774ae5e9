/*
 * Takes the character off its spline path, moves and turns it to the finish point within one
 * second, and reports the level finished without waiting for the landing.
 */
#include "flow/TestFinish.h"

#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

using namespace engine;

void TestFinish::Start() {
  _follower = GetComponent<SplineFollower>();
  _animator = GetComponentInChildren<Animator>();
}

void TestFinish::FinishLevel() {
  if (!gameObject().activeInHierarchy()) return;
  // The follower lets go first; otherwise it and the jump would both set the character's position.
  if (_follower) _follower->SetFollow(false);
  if (_finishPoint) {
    tween::DOJump(transform(), _finishPoint->position(), kJumpPower, 1, kJumpSeconds);
    tween::DORotateQuaternion(transform(), _finishPoint->rotation(), kJumpSeconds);
  }
  if (_animator) {
    // Characters of one level may run different controllers: send only what the controller knows.
    if (_animator->HasParameter("Run")) _animator->SetBool("Run", false);
    if (_animator->HasParameter("Win")) _animator->SetTrigger("Win");
  }
  // The jump has only begun here. The HUD waits two seconds before its finished screen, which
  // leaves the one-second jump time to end.
  GameEventHandler::RaiseOnLevelFinish();
}

ENGINE_COMPONENT(TestFinish) {
  Field("_finishPoint", &TestFinish::_finishPoint);
  Method("FinishLevel", &TestFinish::FinishLevel);
}
