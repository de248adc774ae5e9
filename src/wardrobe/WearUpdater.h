#pragma once
// WearUpdater: the clothes level's character. Right and wrong pick-ups push a style value up or down;
// past each threshold one more piece (bottoms, then hair, then top) changes from its base variant to the
// positive or the negative one. At the finish the character poses and the pieces it wears are saved
// for the later scenes (WearLoader).
#include <array>
#include <vector>

#include "common/PickEventHandler.h"
#include "platform/core/Core.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"

namespace Effects {
class EffectsContainer;
}
class PlayerShopWear;

class WearUpdater : public engine::Component {
 public:
  static constexpr int kBottoms = 0;
  static constexpr int kHair = 1;
  static constexpr int kTop = 2;
  // Slot i is positive above (i + 1) * kBand and negative below -(i + 1) * kBand.
  static constexpr int kBand = 30;
  static constexpr int kRightEffect = 0;
  static constexpr int kWrongEffect = 1;

  // Configuration.
  std::array<engine::Ref<engine::GameObject>, 3> _baseObjects;  // slot 1 (hair) may be empty
  std::array<engine::Ref<engine::GameObject>, 3> _positiveObjects;
  std::vector<engine::Ref<engine::GameObject>> _negativeObjects;  // none, or one per slot
  engine::Ref<engine::Transform> _wearParent;                     // its children are all the wearable pieces
  engine::Ref<engine::Transform> _finishPivot;
  // Scene data that no code reads.
  engine::SceneEvent OnFinish;
  engine::Ref<engine::Transform> _finishLine;
  engine::Ref<engine::Transform> _finishCameraPosition;
  engine::Ref<engine::Button> _nextBtn;
  int _sliderValueToUpdate = 15;

  std::array<engine::Ref<engine::GameObject>, 3>& BaseObjects() { return _baseObjects; }
  int SliderValue() const { return _sliderValue; }
  bool HasNegatives() const { return _negativeObjects.size() >= 3; }

  // Raises level finished; for the finish line in scene data.
  void RaiseFinishLevel();
  // Runs on level finished: the pose, and the worn pieces are saved.
  void FinishLevel();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPickObject(ObjectType objectType, float valueToUpdate);
  // Every slot takes the variant of the band the value is in.
  void Dress();
  void Restore(int slot);
  void Positive(int slot);
  void Negative(int slot);
  void PlayEffect(int index);
  engine::GameObject* Piece(const std::vector<engine::Ref<engine::GameObject>>& pieces, int slot) const;

  int _sliderValue = 0;
  engine::Ref<Effects::EffectsContainer> effectsContainer;
  engine::Ref<PlayerShopWear> playerShopWear;
  engine::Ref<engine::Animator> _playerAnimator;
};
