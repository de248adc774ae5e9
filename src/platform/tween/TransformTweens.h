#pragma once
// Shortcut tweens of a transform (and of blend-shape weights). Each returns a playing tween whose
// target is the transform, so it stops quietly when the object goes and KillTweensOf(transform) finds it.
//
//   tween::DOMove(transform(), {0, 1, 5}, 1.f).SetEase(tween::Ease::Linear);
//   tween::DORotate(transform(), {0, 180, 0}, 0.5f);               // the shortest way
//   tween::DOLocalJump(transform(), {0, 0.5f, -2.5f}, 1.f, 1, 1.f);
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
class Transform;
}

namespace engine::tween {

enum class RotateMode {
  Fast,           // the shortest way, never more than half a turn
  FastBeyond360,  // each Euler angle goes from its current value to the given one, turns included
};

enum class PathType {
  Linear,      // straight segments
  CatmullRom,  // a smooth curve through every point
};

// Position (world) and local position; the X/Y/Z forms tween one axis and leave the others free.
Tween DOMove(Transform& t, Vector3 endValue, float duration);
Tween DOMoveX(Transform& t, float endValue, float duration);
Tween DOMoveY(Transform& t, float endValue, float duration);
Tween DOMoveZ(Transform& t, float endValue, float duration);
Tween DOLocalMove(Transform& t, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform& t, float endValue, float duration);
Tween DOLocalMoveY(Transform& t, float endValue, float duration);
Tween DOLocalMoveZ(Transform& t, float endValue, float duration);

// Moves to endValue while hopping numJumps times jumpPower above the straight line. The ease shapes
// the whole jump (hops included).
Tween DOJump(Transform& t, Vector3 endValue, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform& t, Vector3 endValue, float jumpPower, int numJumps, float duration);

// Rotation to the given Euler angles (degrees), or to a quaternion (always the shortest way).
Tween DORotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& t, Quaternion endValue, float duration);
Tween DOLocalRotateQuaternion(Transform& t, Quaternion endValue, float duration);

// Local scale; the float form sets all three axes.
Tween DOScale(Transform& t, Vector3 endValue, float duration);
Tween DOScale(Transform& t, float endValue, float duration);
Tween DOScaleX(Transform& t, float endValue, float duration);
Tween DOScaleY(Transform& t, float endValue, float duration);
Tween DOScaleZ(Transform& t, float endValue, float duration);

// Shakes the local rotation around its start and returns to it. strength: degrees per axis;
// vibrato: shakes per second; randomness: 0..180 degrees of change in direction between shakes;
// fadeOut: the shakes weaken to nothing by the end. Linear ease by default. Drawn from engine::Random.
Tween DOShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.f,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, float strength = 90.f, int vibrato = 10, float randomness = 90.f,
                      bool fadeOut = true);

// Moves along waypoints at constant speed, starting from where the transform is. Linear ease by default.
Tween DOPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear,
             bool closePath = false);
Tween DOLocalPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear,
                  bool closePath = false);

// A blend-shape weight of any renderer with GetBlendShapeWeight(int) and SetBlendShapeWeight(int, float)
// (SkinnedMeshRenderer); the renderer is the target.
template <class Renderer>
Tween DOBlendShapeWeight(Renderer& renderer, int index, float endValue, float duration) {
  Ref<Renderer> ref(&renderer);
  return To([ref, index] { return ref ? static_cast<float>(ref->GetBlendShapeWeight(index)) : 0.f; },
            [ref, index](float w) {
              if (ref) ref->SetBlendShapeWeight(index, w);
            },
            endValue, duration)
      .SetTarget(&renderer);
}

}  // namespace engine::tween
