#pragma once
// BaseTypeController: the base of the four movement controllers on the player character. Other parts of
// the game find the character as the first BaseTypeController of the scene.
#include "platform/core/Core.h"
#include "platform/render/Animator.h"

class BaseTypeController : public engine::Component {
 public:
  // Once the level has ended for this character nothing moves it any more.
  bool IsFinished() const { return _isFinished; }

  // The start step: finds the character's animator and sets it running.
  void Start() override;
  // The per-frame step; the base has nothing to do.
  void Update() override {}

 protected:
  engine::Animator* PlayerAnimator() const { return _playerAnimator.get(); }
  // Sends a bool or a trigger only when the animator is there (the parameter itself is not checked).
  void SetAnimatorBool(const char* name, bool value) const;
  void SetAnimatorTrigger(const char* name) const;

  engine::Ref<engine::Animator> _playerAnimator;
  bool _isFinished = false;
};
