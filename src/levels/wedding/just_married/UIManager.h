#pragma once
// JustMarried::UIManager: the wedding meter. Right items lean it to the happy (right) side, wrong ones
// to the sad (left) side, 0.02 each; the bar of the side it leans to shows how far, the other is empty,
// and the face of that side lights up while the other dims.
#include "platform/core/Core.h"

namespace engine {
class Image;
}

namespace JustMarried {

class UIManager : public engine::Component {
 public:
  static constexpr float kStep = 0.02f;
  static constexpr float kDimAlpha = 0.3f;
  static constexpr float kFadeSeconds = 0.5f;

  // Configuration.
  engine::Ref<engine::Image> _leftSlider;
  engine::Ref<engine::Image> _rightSlider;
  engine::Ref<engine::Image> _leftEmoji;
  engine::Ref<engine::Image> _rightEmoji;

  // The balance: positive leans to the right, happy side.
  float TotalLevelValue() const { return _totalLevelvalue; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPick(bool right);

  int _netRight = 0;  // right items less wrong ones: the balance without rounding drift
  float _totalLevelvalue = 0.f;
};

}  // namespace JustMarried
