#pragma once
// UmbrellaLevel::ObjectToSpawn: a thing floating from the top of the screen to the target point in 3 s.
// Arriving, it counts on the HUD bar for its own kind and drops away shrinking. The umbrella may catch
// it on the way; a caught thing never arrives, and one that arrived can no longer be caught. A thing
// that dropped away is removed once it has shrunk.
#include "common/PickEventHandler.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace UmbrellaLevel {

class ObjectToSpawn : public engine::Component {
 public:
  static constexpr const char* kTargetName = "TargetPos";
  static constexpr float kFlightSeconds = 3.f;
  static constexpr float kArrivalValue = 0.1f;
  static constexpr float kShrinkTo = 0.8f;
  static constexpr float kShrinkSeconds = 1.f;

  // Configuration.
  ::ObjectType objectType = ::ObjectType::Right;
  engine::Ref<engine::ParticleSystem> _particles;  // optional

  ::ObjectType GetObjectType() const { return objectType; }
  bool HasArrived() const { return _hasArrived; }

  // The umbrella took it: it stops on its way and will not count. False (and nothing done) when it
  // arrived or was caught before.
  bool Catch();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Arrive();

  engine::Ref<engine::Transform> _targetPos;
  engine::Ref<engine::Rigidbody> _objectRb;
  engine::tween::Tween _flight;
  bool _hasArrived = false;
  bool _isCaught = false;
};

}  // namespace UmbrellaLevel
