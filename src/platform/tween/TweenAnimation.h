#pragma once
// TweenAnimation: one tween of its object configured in scene data, played when it starts (autoPlay)
// or when asked (DOPlay, from code or a scene event).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Math.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPlayer.h"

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

class TweenAnimation : public TweenPlayer {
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

  void Start() override;

 private:
  void Create() override;
};

}  // namespace engine::tween
