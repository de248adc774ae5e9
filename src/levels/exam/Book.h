#pragma once
// ExamLevel::Book: a right or wrong book lying on a platform, bobbing with its own idle tween. The first
// collider to enter its trigger picks it: the idle tween and sparkle stop and the stack takes it. Its
// colliders go off at once, so a carried book is never picked a second time.
#include "levels/exam/EventHandler.h"
#include "platform/core/Core.h"

namespace engine {
class ParticleSystem;
namespace tween {
class TweenPlayer;
}
}  // namespace engine

namespace ExamLevel {

class Book : public engine::Component {
 public:
  // Configuration.
  ExamLevel::BookType _bookType = ExamLevel::BookType::Right;

  ExamLevel::BookType BookType() const { return _bookType; }
  bool IsPicked() const { return _picked; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<engine::ParticleSystem> _particleSystem;  // the first among its children
  engine::Ref<engine::tween::TweenPlayer> _idleTween;   // its own looping idle tween
  bool _picked = false;
};

}  // namespace ExamLevel
