#include "levels/exam/Book.h"

#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenPlayer.h"

namespace ExamLevel {

void Book::Start() {
  _particleSystem = GetComponentInChildren<engine::ParticleSystem>();
  _idleTween = GetComponent<engine::tween::TweenPlayer>();
}

void Book::OnTriggerEnter(engine::Collider&) {
  if (_picked) return;
  _picked = true;
  // Its trigger would go on touching the carrier (and the gates) from inside the stack.
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
  if (_idleTween) _idleTween->DOKill();
  if (_particleSystem) _particleSystem->Stop();
  EventHandler::RaiseOnBookPick(_bookType, &gameObject());
}

}  // namespace ExamLevel

ENGINE_COMPONENT(ExamLevel::Book) { Field("_bookType", &ExamLevel::Book::_bookType); }
