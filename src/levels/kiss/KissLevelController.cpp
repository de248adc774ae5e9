/*
 * Runs a hold-to-fill meter from Update. Each frame with the button down moves currentFill up or
 * down, depending on whether the sight ray hits something, and reaching kWinFill ends the level.
 * StartKiss and StopKiss frame a hold: _isKissing makes them run once, at its start and at its
 * release. After the win Update returns at once, so the phone and the couple keep the state they
 * had.
 */
#include "levels/kiss/KissLevelController.h"

#include <string>

#include "common/CheckAnimator.h"
#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tw = engine::tween;

void KissLevelController::Start() {
  if (_heartFill) _heartFill->SetFillAmount(0.f);
  if (_heartFilllTxt) _heartFilllTxt->SetText("0%");
  if (_phoneAnimation) {
    // The resting x must be read before the first slide moves the phone, because StartKiss brings
    // it back to this value.
    _initPhonePos = _phoneAnimation->position().x;
    SlidePhone(kPhoneAsideX);
  }
  SetCoupleBool("Run", false);
}

void KissLevelController::Update() {
  if (_isWin) return;
  if (engine::Input::GetMouseButton(0)) {
    if (!_isKissing) StartKiss();
    // Points for this frame: at the default speed of 10, a frame of 0.02 s gives 0.2.
    const float step = engine::Time::deltaTime() * _heartFillSpeed;
    if (IsSeen()) {
      // The test comes before the subtraction, so the meter can end up to one step below zero (0.1
      // - 0.2 = -0.1) and then stops falling.
      if (currentFill >= 0.f) currentFill -= step;
      Show(_sadSmile, true);
      Show(_heartStream, false);
      ShowFill();
    } else {
      if (currentFill <= kFullFill) currentFill += step;
      ShowFill();
      Show(_sadSmile, false);
      Show(_heartStream, true);
      if (currentFill >= kWinFill) Win();
    }
  }
  if (engine::Input::GetMouseButtonUp(0) && _isKissing) StopKiss();
}

void KissLevelController::StartKiss() {
  _isKissing = true;
  if (_phoneAnimation) SlidePhone(_initPhonePos);
  SetCoupleBool(_animationName, true);
}

void KissLevelController::StopKiss() {
  _isKissing = false;
  if (_phoneAnimation) SlidePhone(kPhoneAsideX);
  Show(_sadSmile, false);
  Show(_heartStream, false);
  SetCoupleBool(_animationName, false);
}

// Whatever the ray hits on any layer counts as seen; the hit object is not examined. Without
// _headRoot the couple is never seen and holding only fills the meter.
bool KissLevelController::IsSeen() const {
  if (!_headRoot) return false;
  return engine::Physics::Raycast(_headRoot->position(), _headRoot->forward(), kSightDistance,
                                  engine::Physics::AllLayers);
}

void KissLevelController::ShowFill() {
  if (_heartFill) _heartFill->SetFillAmount(currentFill / kFullFill);
  // Truncated towards zero: a meter just below 0 still reads "0%".
  if (_heartFilllTxt) _heartFilllTxt->SetText(std::to_string(static_cast<int>(currentFill)) + "%");
}

// At 99.7 ShowFill has just written "99%", so the display is set to full here. Setting _isWin
// keeps Update from coming back, which makes the finish event a single one.
void KissLevelController::Win() {
  if (_heartFill) _heartFill->SetFillAmount(1.f);
  if (_heartFilllTxt) _heartFilllTxt->SetText("100%");
  _isWin = true;
  if (_heartBoost) _heartBoost->Play();
  Show(_enemyVision, false);
  GameEventHandler::RaiseOnLevelFinish();
}

void KissLevelController::SetCoupleBool(const std::string& name, bool value) const {
  for (const engine::Ref<engine::Animator>& a : _playerAnimators)
    if (a && a->gameObject().activeInHierarchy() && CheckAnimator::HasParameter(name, a.get())) a->SetBool(name, value);
}

// The running slide is killed first, so that a quick press and release does not leave two tweens
// pulling x to different targets. Callers check _phoneAnimation, as it is dereferenced here.
void KissLevelController::SlidePhone(float x) const {
  tw::KillTweensOf(*_phoneAnimation);
  tw::DOMoveX(*_phoneAnimation, x, kPhoneSeconds);
}

void KissLevelController::Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

ENGINE_COMPONENT(KissLevelController) {
  using K = KissLevelController;
  Field("_headRoot", &K::_headRoot);
  Field("_enemyVision", &K::_enemyVision);
  Field("_heartStream", &K::_heartStream);
  Field("_sadSmile", &K::_sadSmile);
  Field("_playerAnimators", &K::_playerAnimators);
  Field("_heartFill", &K::_heartFill);
  Field("_heartFilllTxt", &K::_heartFilllTxt);
  Field("_heartBoost", &K::_heartBoost);
  Field("_heartFillSpeed", &K::_heartFillSpeed);
  Field("_phoneAnimation", &K::_phoneAnimation);
  Field("_animationName", &K::_animationName);
}
