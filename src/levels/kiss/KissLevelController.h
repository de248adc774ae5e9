#pragma once
// KissLevelController: the secret kiss. While the player holds the screen the couple kisses and the
// heart meter fills (_heartFillSpeed points a second), unless the watcher's line of sight (a ray of
// 10 units from its head) hits something: then holding drains it and a sad face shows. The meter keeps
// its value while the player lets go; from 99.7 the level is won. A phone slides aside while the
// couple does not kiss. There is no failure.
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace engine {
class Animator;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

class KissLevelController : public engine::Component {
 public:
  static constexpr float kSightDistance = 10.f;
  static constexpr float kWinFill = 99.7f;
  static constexpr float kFullFill = 100.f;
  static constexpr float kPhoneAsideX = -1.f;
  static constexpr float kPhoneSeconds = 0.5f;

  // Configuration.
  engine::Ref<engine::Transform> _headRoot;
  engine::Ref<engine::GameObject> _enemyVision;
  engine::Ref<engine::GameObject> _heartStream;
  engine::Ref<engine::GameObject> _sadSmile;
  std::vector<engine::Ref<engine::Animator>> _playerAnimators;
  engine::Ref<engine::Image> _heartFill;
  engine::Ref<engine::Text> _heartFilllTxt;
  engine::Ref<engine::ParticleSystem> _heartBoost;
  float _heartFillSpeed = 10.f;
  engine::Ref<engine::Transform> _phoneAnimation;  // optional
  std::string _animationName = "KissLoop";

  float CurrentFill() const { return currentFill; }
  bool IsWin() const { return _isWin; }

  void Start() override;
  void Update() override;

 private:
  void StartKiss();
  void StopKiss();
  bool IsSeen() const;
  void ShowFill();
  void Win();
  void SetCoupleBool(const std::string& name, bool value) const;
  void SlidePhone(float x) const;
  static void Show(const engine::Ref<engine::GameObject>& go, bool shown);

  float _initPhonePos = 0.f;
  float currentFill = 0.f;
  bool _isWin = false;
  bool _isKissing = false;  // a hold is under way: the phone and the kiss were set once for it
};
