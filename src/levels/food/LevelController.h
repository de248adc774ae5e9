#pragma once
// ChooseFood::LevelController: the cafe date. The date orders one thing after another; every serve is
// judged (a right one claps and moves the HUD bar, a wrong one saddens) and the next order shows.
// Touching the serving table during the last order finishes the level, right, wrong or empty-handed.
#include <vector>

#include "levels/food/ServingController.h"

namespace ChooseFood {

class LevelController : public ServingController {
 public:
  static constexpr float kPickScale = 1.5f;
  static constexpr float kPickJumpTime = 0.3f;
  static constexpr float kServeJumpTime = 0.5f;

  // Configuration.
  std::vector<engine::Ref<engine::Transform>> _foodPivots;     // hands, one per character variant
  std::vector<engine::Ref<engine::Animator>> _playerAnimator;  // who reacts to a served order (the date)
  std::vector<engine::Ref<engine::Animator>> _actorAnimators;  // the carrying character

  void Start() override;
  void CreateFoodDialog();

 protected:
  int SpriteIndex(ObjectCollectType kind) const override;
  void OnTable(engine::GameObject* food, ObjectCollectType kind) override;
  void OnFoodCheck() override;
};

}  // namespace ChooseFood
