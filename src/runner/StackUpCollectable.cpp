/*
 * Handles one pickup from touch to removal. The first touch by a StackUpCollector locks the pile,
 * settles the progress directly or through a rewarded ad, hands over the bills and schedules the
 * object's removal. The ad callback is prepared in Start, so it has to exist before a touch.
 */
#include "runner/StackUpCollectable.h"

#include "common/IRewardedAds.h"
#include "common/PickEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "runner/StackUpCollector.h"

void StackUpCollectable::Start() {
  _rigidbody = GetComponent<engine::Rigidbody>();
  // The reward may come after the pile is gone: the callback carries the amount, not the pile.
  const float progress = _valueToUdpate * static_cast<float>(_countToUpdate);
  // The amount is fixed here: 3 bills at 0.05 each pay 0.15 in one event, whenever the reward
  // arrives.
  onGetMoney = [progress] { PickEventHandler::RaiseOnPickObject(ObjectType::Right, progress); };
}

void StackUpCollectable::OnTriggerEnter(engine::Collider& other) {
  StackUpCollector* collector = other.gameObject().GetComponent<StackUpCollector>();
  // The pile stays for two seconds after it is taken; a second touch must not pay again.
  if (!collector || _collected) return;
  _collected = true;
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>()) c->SetEnabled(false);
  if (_countToUpdate >= 2) {
    // Progress waits for the reward, but the code below does not: the bills are added at once, and
    // also when there is no ads service.
    if (IRewardedAds* ads = IRewardedAds::Current()) ads->ShowRewardVideo(kRewardPlacement, onGetMoney);
  } else {
    PickEventHandler::RaiseOnPickObject(ObjectType::Right, _valueToUdpate * static_cast<float>(_countToUpdate));
  }
  if (_collectEffect) _collectEffect->Play();
  if (_aura) _aura->gameObject().SetActive(false);
  collector->AddToStack(this, _countToUpdate);
  // Only the first child goes now; the pile's own object lasts kRemoveSeconds longer.
  if (transform().childCount() > 0) engine::Object::Destroy(&transform().GetChild(0)->gameObject());
  engine::Ref<engine::GameObject> pile(&gameObject());
  // The pile may be destroyed before the delay ends, so the reference is tested again inside the
  // call.
  engine::tween::DelayedCall(kRemoveSeconds, [pile] {
    if (pile) engine::Object::Destroy(pile.get());
  }).SetTarget(&gameObject());
}

ENGINE_COMPONENT(StackUpCollectable) {
  Field("_collectEffect", &StackUpCollectable::_collectEffect);
  Field("_aura", &StackUpCollectable::_aura);
  Field("_countToUpdate", &StackUpCollectable::_countToUpdate);
  Field("_valueToUdpate", &StackUpCollectable::_valueToUdpate);
}
