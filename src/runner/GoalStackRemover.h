#pragma once
// GoalStackRemover: a goal on the ball track. It takes balls in until its power is used up and then
// goes; a character that reaches it with an empty line fails the level.
#include "runner/StackRemover.h"

namespace engine {
class Text;
}

class GoalStackRemover : public StackRemover {
 public:
  static constexpr int kScoreEffect = 1;
  static constexpr int kDoneEffect = 2;

  // Configuration.
  int _goalPower = 1;  // balls still needed
  engine::Ref<engine::Text> _goalText;

  int GoalPower() const { return _goalPower; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void ShowPower();
};
