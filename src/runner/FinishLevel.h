#pragma once
// FinishLevel: the ball goals at the end of a ball-line level. The first eight balls go to the eight
// goals in turn; later balls alternate between goals 6 and 7.
#include <vector>

#include "platform/core/Core.h"

class FinishLevel : public engine::Component {
 public:
  static constexpr int kGoals = 8;
  static constexpr float kRaise = 0.13f;
  static constexpr float kMoveSeconds = 1.f;

  // Configuration (scene data): at least eight goal positions.
  std::vector<engine::Ref<engine::Transform>> _finalSoccerGoals;
  int _currentIndex = 0;

  // The goal of the ball with this index.
  static int GoalFor(int ballIndex);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnFinishLevel(engine::Transform* collectable);
};
