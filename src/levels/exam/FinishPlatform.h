#pragma once
// ExamLevel::FinishPlatform: the end of the exam walk. The first body to touch it is led to its middle
// and turned to face the camera, and the level finishes; later contacts do nothing.
#include "platform/core/Core.h"

namespace ExamLevel {

class FinishPlatform : public engine::Component {
 public:
  static constexpr float kWalkInTime = 2.f;
  static constexpr float kTurnTime = 1.f;

  bool IsReady() const { return _isReady; }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(engine::Collision& collision) override;

 private:
  void Touched(engine::Collider& other);

  bool _isReady = false;
};

}  // namespace ExamLevel
