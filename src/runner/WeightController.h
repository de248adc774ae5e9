#pragma once
// WeightController: the weighing-scales finish of the crowd levels. The runner hands over at the finish
// line; the crowd jumps onto the player's pan, the pans and the needle move and the level ends.
//
// Only the finish that the runner and the crowd start is here so far; the rest of the scales comes
// with the pick-up and stack mechanics.
#include <vector>

#include "platform/core/Core.h"

class WeightController : public engine::Component {
 public:
  // Configuration.
  engine::Ref<engine::Transform> _enemyWeightPlatform;
  engine::Ref<engine::Transform> _myWeightPlatform;
  engine::Ref<engine::Transform> _arrowPivot;  // the scale's needle

  engine::Transform* MyWeightPlatform() const { return _myWeightPlatform.get(); }

  // Two seconds on, the pans and the needle swing for a second; a second later the level finishes.
  void ActivateFinish();
  // Every follower jumps onto the player's pan and turns round.
  void JumpOntoPlatform(const std::vector<engine::Ref<engine::GameObject>>& friends);
};
