/*
 * Makes a path tween from the component's scene settings and registers those settings for
 * reflection. Start does so at once under _autoPlay; without it, nothing moves until DOPlay or
 * DORestart of the base class finds no active tween and calls Create.
 */
#include "platform/tween/TweenPath.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace engine::tween {

void TweenPath::SetUpdate(bool ignoreTimeScale) {
  // Stored as well as passed on, because Create reads the field again for each later tween.
  _ignoreTimeScale = ignoreTimeScale;
  tween_.SetUpdate(ignoreTimeScale);
}

void TweenPath::Create() {
  // _isLocal picks the function, both taking the same arguments.
  tween_ = (_isLocal ? DOLocalPath : DOPath)(transform(), _waypoints, _duration, _pathType, _closePath);
  tween_.SetEase(_ease)
      .SetDelay(_delay)
      .SetLoops(_loops, _loopType)
      .SetRelative(_isRelative)
      .SetUpdate(_ignoreTimeScale)
      .SetAutoKill(_autoKill);
}

void TweenPath::Start() {
  if (_autoPlay) Create();
}

ENGINE_COMPONENT(TweenPath) {
  Base<TweenPlayer>();
  Field("_waypoints", &TweenPath::_waypoints);
  Field("_duration", &TweenPath::_duration);
  Field("_delay", &TweenPath::_delay);
  Field("_ease", &TweenPath::_ease);
  Field("_loops", &TweenPath::_loops);
  Field("_loopType", &TweenPath::_loopType);
  Field("_pathType", &TweenPath::_pathType);
  Field("_closePath", &TweenPath::_closePath);
  Field("_isLocal", &TweenPath::_isLocal);
  Field("_isRelative", &TweenPath::_isRelative);
  Field("_ignoreTimeScale", &TweenPath::_ignoreTimeScale);
  Field("_autoPlay", &TweenPath::_autoPlay);
  Field("_autoKill", &TweenPath::_autoKill);
  Method("SetUpdate", &TweenPath::SetUpdate);
}

}  // namespace engine::tween
