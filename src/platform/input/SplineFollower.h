#pragma once
// SplineFollower: moves its object along a SplinePath at `followSpeed` world units per second of game
// time while `follow` is on and the component is enabled. The object sits at the path point shifted by
// `offset`: x along the path's right (perpendicular to it, on the ground), y along its up. With
// `_applyRotation` the object faces along the path.
//
// At the end of an open path the follower stops (Default), starts over (Loop) or turns back (PingPong).
// `result()` is the path point the follower is at, before the offset.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/SplinePath.h"
#include "platform/math/Math.h"

namespace engine {

enum class SplineWrapMode { Default, Loop, PingPong };

class SplineFollower : public Component {
 public:
  // Configuration (scene data).
  Ref<SplinePath> _spline;  // the path; a SplinePath on the same object when not set
  float _followSpeed = 1.f;
  bool _follow = true;
  Vector2 _offset{0, 0};
  double _startPercent = 0.0;
  SplineWrapMode _wrapMode = SplineWrapMode::Default;
  bool _applyRotation = true;

  float followSpeed() const { return _followSpeed; }
  void SetFollowSpeed(float s) { _followSpeed = s; }
  bool follow() const { return _follow; }
  void SetFollow(bool f) { _follow = f; }
  Vector2 offset() const { return _offset; }
  // Moves the object to the new offset at once.
  void SetOffset(Vector2 o);
  SplinePath* spline() const;
  void SetSpline(Ref<SplinePath> s);

  const SplineSample& result() const { return result_; }
  double percent() const { return percent_; }
  // Puts the follower at that percent (clamped to 0..1) at once.
  void SetPercent(double p);
  bool isAtEnd() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Apply();
  double percent_ = 0.0;
  int direction_ = 1;  // PingPong: -1 on the way back
  SplineSample result_;
};

}  // namespace engine
