#pragma once
// TweenAnimation: one tween of its object configured in scene data, played when it starts (autoPlay)
// or when asked (DOPlay, from code or a scene event).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Math.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace engine::tween {

enum class TweenAnimationType {
  Move,         // _endValue: world position
  LocalMove,    // _endValue: local position
  Rotate,       // _endValue: world Euler angles (_rotateMode)
  LocalRotate,  // _endValue: local Euler angles (_rotateMode)
  Scale,        // _endValue: local scale
  Jump,         // _endValue: world position; _jumpPower, _numJumps
  LocalJump,    // _endValue: local position; _jumpPower, _numJumps
};

class TweenAnimation : public Component {
 public:
  // Configuration (scene data).
  TweenAnimationType _animationType = TweenAnimationType::Move;
  Vector3 _endValue{0, 0, 0};
  float _duration = 1.f;
  float _delay = 0.f;
  Ease _ease = kDefaultEase;
  int _loops = 1;  // -1: for ever
  LoopType _loopType = LoopType::Restart;
  RotateMode _rotateMode = RotateMode::Fast;
  float _jumpPower = 1.f;
  int _numJumps = 1;
  bool _isRelative = false;       // _endValue is an offset from the start value
  bool _isFrom = false;           // plays from _endValue to the current value
  bool _ignoreTimeScale = false;  // runs on unscaled time
  bool _autoPlay = true;
  bool _autoKill = true;  // false: the tween stays after completing, so DORestart replays it
  SceneEvent _onComplete;

  void DOPlay();  // starts the tween (again, once it has ended), or resumes it
  void DOPause();
  void DORestart();
  void DORewind();
  void DOComplete();
  void DOKill();
  // The running tween (inactive before it starts or after it ends).
  Tween tween() const { return tween_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void Create();
  Tween tween_;
};

}  // namespace engine::tween
