#pragma once
// ExamLevel::LevelManager: the platforms in walking order. Each pass onto the next platform enables it;
// the ones behind stay enabled. ExamLevel::PlatformCollider, the floor at a platform's entrance, reports
// the pass when the player's body (one with a movement controller) steps on it.
#include <vector>

#include "levels/exam/Platform.h"
#include "platform/core/Core.h"

namespace ExamLevel {

class LevelManager : public engine::Component {
 public:
  // Configuration.
  std::vector<engine::Ref<Platform>> platforms;

  int CurrentPlatform() const { return _currentPlatform; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPlatformPass();

  int _currentPlatform = 0;
};

class PlatformCollider : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(engine::Collision& collision) override;
};

}  // namespace ExamLevel
