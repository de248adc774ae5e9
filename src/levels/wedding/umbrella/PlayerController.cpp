/*
 * Keeps the umbrella level going: a thing caught by this trigger and one announced through
 * onPickObject both raise the create request that SpawnManager answers. A catch raises no pick, so
 * it leaves SpawnManager's balance alone. The finished and failed events drive the animators in
 * _playerAC.
 */
#include "levels/wedding/umbrella/PlayerController.h"

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "levels/wedding/umbrella/CreatorEventHandler.h"
#include "levels/wedding/umbrella/ObjectToSpawn.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"

namespace UmbrellaLevel {

void PlayerController::Start() { _effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>(); }

void PlayerController::OnEnable() {
  PickEventHandler::onPickObject.Subscribe(this, &PlayerController::OnPickObject);
  GameEventHandler::onLevelFinished.Subscribe(this, &PlayerController::OnLevelFinished);
  GameEventHandler::onLevelFailed.Subscribe(this, &PlayerController::OnLevelFailed);
}

void PlayerController::OnDisable() {
  PickEventHandler::onPickObject.Unsubscribe(this, &PlayerController::OnPickObject);
  GameEventHandler::onLevelFinished.Unsubscribe(this, &PlayerController::OnLevelFinished);
  GameEventHandler::onLevelFailed.Unsubscribe(this, &PlayerController::OnLevelFailed);
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
  ObjectToSpawn* thing = other.GetComponentInParent<ObjectToSpawn>();
  // Catch returns true once per thing, so a second contact, or one with a thing that has arrived,
  // asks for no extra successor.
  if (!thing || !thing->Catch()) return;
  // When the list is used up, this request is what makes SpawnManager end the level.
  CreatorEventHandler::RaiseOnCreateObject();
  if (_effectsContainer) _effectsContainer->PlayEffect(kCatchEffect, thing->transform().position());
  engine::Object::Destroy(&thing->gameObject());
}

// Kind and value are ignored, since any arrival needs a successor; SpawnManager does the counting.
void PlayerController::OnPickObject(::ObjectType, float) {
  CreatorEventHandler::RaiseOnCreateObject();
  if (_effectsContainer) _effectsContainer->PlayEffect(kArrivalEffect);
}

void PlayerController::OnLevelFinished() {
  for (const engine::Ref<engine::Animator>& a : _playerAC) {
    // Entries are skipped one by one, so the list may name characters of whom just some are shown.
    if (!a || !a->gameObject().activeInHierarchy() || !CheckAnimator::HasParameter(_finishTrigger, a.get())) continue;
    if (_setBool)
      a->SetBool(_finishTrigger, true);
    else
      a->SetTrigger(_finishTrigger);
  }
  // Must follow the loop: an animator below this object would fail the activeInHierarchy test once
  // the object is off. A loss leaves the umbrella in place.
  gameObject().SetActive(false);
}

void PlayerController::OnLevelFailed() {
  for (const engine::Ref<engine::Animator>& a : _playerAC)
    if (a && a->gameObject().activeInHierarchy() && CheckAnimator::HasParameter(AnimatorParameter::Fail, a.get()))
      a->SetTrigger(AnimatorParameter::Fail);
}

}  // namespace UmbrellaLevel

ENGINE_COMPONENT(UmbrellaLevel::PlayerController) {
  using P = UmbrellaLevel::PlayerController;
  Field("_playerAC", &P::_playerAC);
  Field("_finishTrigger", &P::_finishTrigger);
  Field("_setBool", &P::_setBool);
}
