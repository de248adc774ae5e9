/*
 * Builds a transform tween from the component's configured fields and plays it on Start when asked
 * to. Create picks the shortcut by animation type, applies the shared settings to the handle in
 * tween_, then links completion to the component's event.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/core/Transform.h"

namespace engine::tween {

void TweenAnimation::Create() {
  Transform& t = transform();
  switch (_animationType) {
    case TweenAnimationType::Move: tween_ = DOMove(t, _endValue, _duration); break;
    case TweenAnimationType::LocalMove: tween_ = DOLocalMove(t, _endValue, _duration); break;
    case TweenAnimationType::Rotate: tween_ = DORotate(t, _endValue, _duration, _rotateMode); break;
    case TweenAnimationType::LocalRotate: tween_ = DOLocalRotate(t, _endValue, _duration, _rotateMode); break;
    case TweenAnimationType::Scale: tween_ = DOScale(t, _endValue, _duration); break;
    case TweenAnimationType::Jump: tween_ = DOJump(t, _endValue, _jumpPower, _numJumps, _duration); break;
    case TweenAnimationType::LocalJump: tween_ = DOLocalJump(t, _endValue, _jumpPower, _numJumps, _duration); break;
  }
  // Applied straight after creation, before the tween's first update, because delay and loops
  // shape its timeline. A duration of 1, a delay of 0.5 and 3 loops end after 3.5 s.
  tween_.SetEase(_ease)
      .SetDelay(_delay)
      .SetLoops(_loops, _loopType)
      .SetRelative(_isRelative)
      .SetUpdate(_ignoreTimeScale)
      .SetAutoKill(_autoKill);
  if (_isFrom) tween_.From();
  if (!_onComplete.empty()) {
    // The tween's target is the transform, not this component, so the callback holds a Ref and
    // checks it in case the component has gone first.
    Ref<TweenAnimation> self(this);
    tween_.OnComplete([self] {
      if (self) self->_onComplete.Invoke();
    });
  }
}

void TweenAnimation::Start() {
  // If Create has already run and its tween is active, a second one would drive the same transform
  // alongside it.
  if (_autoPlay && !tween_.IsActive()) Create();
}

ENGINE_COMPONENT(TweenAnimation) {
  Base<TweenPlayer>();
  Field("_animationType", &TweenAnimation::_animationType);
  Field("_endValue", &TweenAnimation::_endValue);
  Field("_duration", &TweenAnimation::_duration);
  Field("_delay", &TweenAnimation::_delay);
  Field("_ease", &TweenAnimation::_ease);
  Field("_loops", &TweenAnimation::_loops);
  Field("_loopType", &TweenAnimation::_loopType);
  Field("_rotateMode", &TweenAnimation::_rotateMode);
  Field("_jumpPower", &TweenAnimation::_jumpPower);
  Field("_numJumps", &TweenAnimation::_numJumps);
  Field("_isRelative", &TweenAnimation::_isRelative);
  Field("_isFrom", &TweenAnimation::_isFrom);
  Field("_ignoreTimeScale", &TweenAnimation::_ignoreTimeScale);
  Field("_autoPlay", &TweenAnimation::_autoPlay);
  Field("_autoKill", &TweenAnimation::_autoKill);
  Field("_onComplete", &TweenAnimation::_onComplete);
}

}  // namespace engine::tween
