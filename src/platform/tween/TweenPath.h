#pragma once
// TweenPath: a path animation configured in scene data. When it starts (autoPlay) the object moves
// from where it is through the waypoints over the duration, looping as configured.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPlayer.h"

namespace engine::tween {

class TweenPath : public TweenPlayer {
 public:
  // Configuration (scene data).
  std::vector<Vector3> _waypoints;
  float _duration = 1.f;
  float _delay = 0.f;
  Ease _ease = Ease::Linear;
  int _loops = 1;  // -1: for ever
  LoopType _loopType = LoopType::Restart;
  PathType _pathType = PathType::Linear;
  bool _closePath = false;
  bool _isLocal = false;          // waypoints in the parent's space
  bool _isRelative = false;       // waypoints as offsets from the start position
  bool _ignoreTimeScale = false;  // runs on unscaled time
  bool _autoPlay = true;
  bool _autoKill = true;

  // Runs on unscaled time (true) or game time, from now on; the running tween follows.
  void SetUpdate(bool ignoreTimeScale);
  bool ignoreTimeScale() const { return _ignoreTimeScale; }

  void Start() override;

 private:
  void Create() override;
};

}  // namespace engine::tween
