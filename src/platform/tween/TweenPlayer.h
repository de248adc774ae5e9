#pragma once
// TweenPlayer: the base of the scene-configured tween components. It owns the one tween the component
// plays and the controls that scene events and code call on it; a derived component says how the tween
// is made (Create).
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace engine::tween {

class TweenPlayer : public Component {
 public:
  void DOPlay();  // starts the tween (again, once it has ended), or resumes it
  void DOPause();
  void DORestart();
  void DORewind();
  void DOComplete();
  void DOKill();
  // The running tween (inactive before it starts or after it ends).
  Tween tween() const { return tween_; }

  void OnDestroy() override;

 protected:
  virtual void Create() = 0;
  Tween tween_;
};

}  // namespace engine::tween
