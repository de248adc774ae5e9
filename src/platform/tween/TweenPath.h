#pragma once
// TweenPath: a path animation configured in scene data. When it starts (autoPlay) the object moves
// from where it is through the waypoints over the duration, looping as configured.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace engine::tween {

class TweenPath : public Component {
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

  void DOPlay();  // starts the path, or resumes it
  void DOPause();
  void DORestart();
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
