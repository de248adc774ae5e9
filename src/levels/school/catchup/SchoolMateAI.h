#pragma once
// CatchUp::SchoolMateAI: a school-mate of the playground. While the player is near it runs to a new
// random point of the navigation mesh every wanderTimer seconds (the first at once); a blinking marker
// invites the player to catch it. The player's touch catches it for good: it cheers, its marker goes
// out, the catch is announced once, and the AI leaves it where it was running to.
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;
}  // namespace engine
class BaseTypeController;

namespace CatchUp {

class SchoolMateAI : public engine::Component {
 public:
  static constexpr float kFleeDistance = 4.f;  // the player at this distance or nearer starts the run
  static constexpr int kMarkerChild = 2;
  static constexpr float kMaxBlinkPause = 2.f;
  static constexpr float kBlinkSeconds = 1.f;

  // Configuration.
  engine::Ref<engine::ParticleSystem> _starsStunned;  // optional
  float wanderRadius = 5.f;
  float wanderTimer = 2.f;

  bool IsCatch() const { return _isCatch; }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(engine::Collision& collision) override;
  void OnDestroy() override;

 private:
  void ShowMarker(bool shown) const;
  void Wander();

  engine::Ref<BaseTypeController> playerMover;
  engine::Ref<engine::Animator> _friendAnimator;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Rigidbody> _rb;
  engine::Ref<engine::ParticleSystem> _catchMeVfx;
  engine::tween::Sequence sequence;
  float timer = 0.f;
  bool _isCatch = false;
};

}  // namespace CatchUp
