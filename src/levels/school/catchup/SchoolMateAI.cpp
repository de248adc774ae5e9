/*
 * Sends a navigation agent to random points while the player is near, and blinks a marker until
 * the catch. Update watches the distance and the timer, Wander picks the destination, and
 * OnCollisionEnter ends it all by destroying this component. The blink sequence loops without end,
 * so it is killed both at the catch and in OnDestroy.
 */
#include "levels/school/catchup/SchoolMateAI.h"

#include "common/CheckAnimator.h"
#include "common/PickEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/NavMesh.h"
#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "runner/BaseTypeController.h"

namespace tw = engine::tween;

namespace CatchUp {

void SchoolMateAI::Start() {
  playerMover = engine::FindObjectOfType<BaseTypeController>();
  _friendAnimator = GetComponentInChildren<engine::Animator>();
  _collider = GetComponent<engine::Collider>();
  agent = GetComponent<engine::NavMeshAgent>();
  _rb = GetComponent<engine::Rigidbody>();
  // The marker is found by its place among the children: it has to be the third one, and with
  // fewer children there is no marker.
  if (transform().childCount() > kMarkerChild)
    _catchMeVfx = transform().GetChild(kMarkerChild)->GetComponent<engine::ParticleSystem>();
  // Starting with a full timer makes the first run immediate; from 0 it would come only after
  // wanderTimer seconds near the player.
  timer = wanderTimer;

  // Each school-mate blinks at its own pace, drawn once.
  const float pause = engine::Random::Range(0.f, kMaxBlinkPause);
  engine::Ref<SchoolMateAI> self(this);
  sequence = tw::Sequence::Create();
  // The pause is part of the loop: a pause of 1.5 s lights the marker for 1 s in every 2.5 s.
  sequence.AppendInterval(pause)
      .AppendCallback([self] {
        if (self) self->ShowMarker(true);
      })
      .AppendInterval(kBlinkSeconds)
      .AppendCallback([self] {
        if (self) self->ShowMarker(false);
      })
      .SetLoops(-1)
      .SetTarget(this);
}

void SchoolMateAI::Update() {
  if (_isCatch || !playerMover) return;
  const bool hasRun = CheckAnimator::HasParameter("Run", _friendAnimator.get());
  const float distance = engine::Distance(playerMover->transform().position(), transform().position());
  // Out of range the timer stands still and the agent is not told to stop, so it may still be
  // heading for its last destination.
  if (distance >= kFleeDistance) {
    if (hasRun) _friendAnimator->SetBool("Run", false);
    return;
  }
  timer += engine::Time::deltaTime();
  if (hasRun) _friendAnimator->SetBool("Run", true);
  if (timer >= wanderTimer) {
    Wander();
    timer = 0.f;
  }
}

void SchoolMateAI::Wander() {
  if (!agent) return;
  // The point lies up to wanderRadius away and the sampling may shift it by as much again, so at
  // the default 5 the destination can be up to 10 units off.
  const engine::Vector3 point = transform().position() + engine::Random::insideUnitSphere() * wanderRadius;
  engine::NavMeshHit hit;
  // Without walkable ground near that point it keeps its last destination.
  if (engine::NavMesh::SamplePosition(point, hit, wanderRadius, engine::NavMesh::AllAreas))
    agent->SetDestination(hit.position);
}

void SchoolMateAI::OnCollisionEnter(engine::Collision& collision) {
  if (_isCatch || !collision.gameObject || !collision.gameObject->GetComponent<BaseTypeController>()) return;
  _isCatch = true;
  PickEventHandler::RaiseOnPickEnemy();
  if (CheckAnimator::HasParameter("Excited", _friendAnimator.get())) _friendAnimator->SetTrigger("Excited");
  // The sequence goes first, since a later blink callback could otherwise light the marker again.
  sequence.Kill();
  ShowMarker(false);
  if (_starsStunned) _starsStunned->Play();
  // Only this component is destroyed; the school-mate's object stays in the scene with its
  // animator and agent.
  engine::Object::Destroy(this);
}

void SchoolMateAI::OnDestroy() { sequence.Kill(); }

void SchoolMateAI::ShowMarker(bool shown) const {
  if (_catchMeVfx) _catchMeVfx->gameObject().SetActive(shown);
}

}  // namespace CatchUp

ENGINE_COMPONENT(CatchUp::SchoolMateAI) {
  using S = CatchUp::SchoolMateAI;
  Field("_starsStunned", &S::_starsStunned);
  Field("wanderRadius", &S::wanderRadius);
  Field("wanderTimer", &S::wanderTimer);
}
