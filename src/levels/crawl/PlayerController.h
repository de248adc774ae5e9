#pragma once
// BabyCrawl::PlayerController: the baby crawls towards its mother while a finger is on the screen and
// stops the moment it lifts (no inertia). Within 0.5 along z of the mother both cheer, the camera moves
// to its closing view and, 3 s later, the next button shows; the level itself raises nothing.
#include "platform/core/Core.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"

namespace Effects {
class EffectsContainer;
}

namespace BabyCrawl {

class PlayerController : public engine::Component {
 public:
  static constexpr float kReachDistance = 0.5f;  // z distance to the mother that ends the crawl
  static constexpr float kCameraTime = 1.f;
  static constexpr float kNextButtonDelay = 3.f;
  static constexpr int kFinishEffect = 1;

  // Configuration.
  float _playerSpeed = 0.f;  // units per second while the screen is held
  engine::Ref<engine::Transform> _momPos;
  float _sliderSpeed = 0.f;  // crawl meter fill per second of crawling
  engine::Ref<engine::Image> _sliderRight;
  engine::Ref<engine::Image> _sliderLeft;  // its top-most ancestor (the meter's screen) hides at the finish
  engine::Ref<engine::GameObject> _nextBtn;
  engine::Ref<engine::Transform> _cameraFinishPosition;

  bool IsFinish() const { return _isFinish; }

  void Start() override;
  void Update() override;

 private:
  void Finish();

  engine::Ref<engine::Animator> _momAnimator;
  engine::Ref<engine::Animator> _babyAnimator;
  engine::Ref<Effects::EffectsContainer> effectsContainer;
  bool _isFinish = false;
};

}  // namespace BabyCrawl
