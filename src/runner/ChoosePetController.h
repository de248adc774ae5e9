#pragma once
// ChoosePetController: the pet level. The three-lane gate's lane brings its pet on the stage (the dragon
// in the middle lane is the reward of a rewarded ad); at the finish every pet on the stage runs to the
// finish place and cheers.
#include <array>
#include <functional>

#include "platform/core/Core.h"

class Gate;
class Pet;

class ChoosePetController : public engine::Component {
 public:
  static inline const std::string DRAGON_PLACEMENT = "dragon";
  static constexpr int kDragonLane = 2;

  // Configuration.
  engine::Ref<::Gate> Gate;                         // scene data only
  std::array<engine::Ref<Pet>, 3> _petsToActivate;  // lanes 0, 1, 2; 2 is the dragon
  engine::Ref<engine::Transform> _petFinishPos;

  std::function<void()> onGetDragon;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTripleGateCross(int gate);
  void OnLevelFinished();
};
