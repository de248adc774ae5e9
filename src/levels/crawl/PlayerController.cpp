/*
 * Moves the baby by polling the held screen each frame until it is near the mother, then plays a
 * one-time finish. Start() caches the animators and effects container that Finish() uses; Update()
 * does the crawling and calls Finish(), and _isFinish shuts Update() down from then on.
 */
#include "levels/crawl/PlayerController.h"

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "levels/common/LevelActors.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

namespace BabyCrawl {

void PlayerController::Start() {
  if (_momPos) _momAnimator = _momPos->GetComponentInChildren<engine::Animator>();
  _babyAnimator = GetComponentInChildren<engine::Animator>();
  effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
}

void PlayerController::Update() {
  if (_isFinish) return;
  engine::Transform& t = transform();
  // The difference is signed and covers z only: a mother at 10 and a baby at 9.6 give 0.4 and
  // finish, and so does a baby that has gone past her. The test precedes the input check, so the
  // crawl can finish with no finger down.
  if (_momPos && _momPos->position().z - t.position().z < kReachDistance) {
    Finish();
    return;
  }
  if (!engine::Input::GetMouseButton(0)) return;
  const float dt = engine::Time::deltaTime();
  // The meter follows time held, not distance: at a _sliderSpeed of 0.25, four seconds fill it
  // from empty.
  if (_sliderRight) _sliderRight->SetFillAmount(_sliderRight->fillAmount() + dt * _sliderSpeed);
  // The baby faces the mother (+z); its forward is applied along its own axes, as the level was tuned.
  t.Translate(t.forward() * (_playerSpeed * dt));
}

void PlayerController::Finish() {
  _isFinish = true;
  LevelActors::PlayEffect(effectsContainer, kFinishEffect);
  for (engine::Animator* a : {_momAnimator.get(), _babyAnimator.get()})
    if (CheckAnimator::HasParameter(AnimatorParameter::Win, a)) a->SetTrigger(AnimatorParameter::Win);
  if (engine::Camera* camera = engine::Camera::main(); camera && _cameraFinishPosition) {
    tw::DOMove(camera->transform(), _cameraFinishPosition->position(), kCameraTime);
    tw::DORotate(camera->transform(), _cameraFinishPosition->eulerAngles(), kCameraTime);
  }
  if (_sliderLeft) _sliderLeft->transform().root()->gameObject().SetActive(false);
  engine::Ref<engine::GameObject> next = _nextBtn;
  // The delay starts together with the 1 s camera tweens, so the button appears about 2 s after
  // the camera settles.
  tw::DelayedCall(kNextButtonDelay, [next] {
    if (next) next->SetActive(true);
  }).SetTarget(this);
}

}  // namespace BabyCrawl

ENGINE_COMPONENT(BabyCrawl::PlayerController) {
  Field("_playerSpeed", &BabyCrawl::PlayerController::_playerSpeed);
  Field("_momPos", &BabyCrawl::PlayerController::_momPos);
  Field("_sliderSpeed", &BabyCrawl::PlayerController::_sliderSpeed);
  Field("_sliderRight", &BabyCrawl::PlayerController::_sliderRight);
  Field("_sliderLeft", &BabyCrawl::PlayerController::_sliderLeft);
  Field("_nextBtn", &BabyCrawl::PlayerController::_nextBtn);
  Field("_cameraFinishPosition", &BabyCrawl::PlayerController::_cameraFinishPosition);
}
