#pragma once
// ChooseHouseController: the house level. Every pick-up adds its amount to a progress bar (the walls
// take some away) and the house grows with it: four houses for the four stretches of the bar. At the
// finish the house rises into view and its index is saved.
#include <vector>

#include "common/PickEventHandler.h"
#include "platform/core/Core.h"
#include "platform/render/Animator.h"

namespace engine {
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace engine

class ChooseHouseController : public engine::Component {
 public:
  // Configuration.
  engine::Ref<engine::Image> _sliderFill;                // fill 0..1
  std::vector<engine::Ref<engine::GameObject>> _houses;  // 4, smallest first
  engine::Ref<engine::ParticleSystem> _poofParticles;
  std::vector<engine::Ref<engine::Animator>> _playerAnimators;
  engine::Ref<engine::Transform> _houseRoot;
  engine::Ref<engine::RectTransform> _slider;
  int _houseIndex = 0;
  engine::Ref<engine::GameObject> activeHouse;  // the house shown last

  // The house a fill shows: 0 below 0.33, 1 up to 0.66, 2 up to 0.95, 3 above; none (-1) exactly at a
  // border.
  static int HouseFor(float fill);

  // Raises level finished and saves the house; for the finish line in scene data.
  void RaiseOnLevelFinish();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPickObject(ObjectType objectType, float valueToUpdate);
};
