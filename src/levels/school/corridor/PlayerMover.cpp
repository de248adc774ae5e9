/*
 * Walks the character forward each frame until it is past the finish line, then runs Finish once.
 * Finish starts the jump, the cheer and the camera move together and invokes OnFinish in the same
 * call, without waiting for any of them; the button and the effects wait for the landing. A
 * content rule reports a mover that has no finish line.
 */
#include "levels/school/corridor/PlayerMover.h"

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "platform/content/ContentRules.h"
#include "platform/input/ManualTranslate.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

namespace SchoolCorridor {

void PlayerMover::Start() {
  _playerAnimator = GetComponentInChildren<engine::Animator>();
  if (engine::Camera* camera = engine::Camera::main()) _mainCamera = &camera->transform();
  _steering = GetComponent<engine::ManualTranslate>();
  effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
}

void PlayerMover::Update() {
  if (_isFinished) return;
  engine::Transform& t = transform();
  // Only world z is compared, and strictly, so the corridor has to run towards +z: with the line
  // at 50, a character at 50 walks on and one at 50.1 finishes.
  if (_finishLine && t.position().z > _finishLine->position().z) {
    Finish();
    return;
  }
  t.Translate(engine::Vec3::forward * (_playerSpeed * engine::Time::deltaTime()));
}

void PlayerMover::Finish() {
  _isFinished = true;
  if (_finishPivot) {
    // Steering goes off so that a drag does not work against the jump tween; without a pivot it
    // stays on.
    if (_steering) _steering->SetEnabled(false);
    // Copies are captured instead of this, so the callback does not reach into the mover when the
    // jump lands.
    engine::Ref<engine::GameObject> next = _nextBtn;
    engine::Ref<Effects::EffectsContainer> effects = effectsContainer;
    tw::DOJump(transform(), _finishPivot->position(), kJumpPower, 1, kJumpSeconds).OnComplete([next, effects] {
      if (next) next->SetActive(true);
      if (effects)
        for (int i = 0; i < kFinishEffects; ++i) effects->PlayEffect(i);
    });
  }
  if (CheckAnimator::HasParameter("Victory", _playerAnimator.get())) _playerAnimator->SetTrigger("Victory");
  if (_mainCamera && _finishCameraPosition) {
    // Both tweens last the same time, so the turn and the move end together. The closing view is
    // read once, here.
    tw::DORotate(*_mainCamera, _finishCameraPosition->eulerAngles(), kCameraSeconds);
    tw::DOMove(*_mainCamera, _finishCameraPosition->position(), kCameraSeconds);
  }
  OnFinish.Invoke();
}

}  // namespace SchoolCorridor

// The corridor ends only beyond the finish line: without one the level never ends.
ENGINE_CONTENT_RULE(CorridorFinishLine) {
  // An empty string means the mover passes; otherwise the text names the object to mend.
  return engine::content::ForEachComponent<SchoolCorridor::PlayerMover>(
      roots, [](const SchoolCorridor::PlayerMover& c) {
        return c._finishLine ? std::string()
                             : engine::Str("SchoolCorridor::PlayerMover '", c.name(),
                                           "': _finishLine is not set; the run ends only there");
      });
}

ENGINE_COMPONENT(SchoolCorridor::PlayerMover) {
  using M = SchoolCorridor::PlayerMover;
  Field("OnFinish", &M::OnFinish);
  Field("_playerSpeed", &M::_playerSpeed);
  Field("_finishLine", &M::_finishLine);
  Field("_finishPivot", &M::_finishPivot);
  Field("_finishCameraPosition", &M::_finishCameraPosition);
  Field("_nextBtn", &M::_nextBtn);
}
