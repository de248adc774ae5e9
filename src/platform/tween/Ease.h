#pragma once
// Ease: the standard easing curves. Evaluate maps the linear progress t (0..1) of a tween to the
// progress its value shows; Back, Elastic and Bounce may leave 0..1 on the way.
#include <limits>

namespace engine::tween {

enum class Ease {
  Unset,  // the tween's default: OutQuad for tweens, Linear for sequences
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The curve's own default for `overshoot`: 1.70158 for Back, an amplitude of 1 for Elastic.
inline constexpr float kCurveDefault = std::numeric_limits<float>::quiet_NaN();

// `overshoot` is the Back overshoot or the Elastic amplitude (raised to at least 1); `period` is the
// Elastic period (0 picks the usual 0.3, or 0.45 for InOutElastic). Other eases ignore both.
float Evaluate(Ease ease, float t, float overshoot = kCurveDefault, float period = 0.f);

// Evaluate with the commonest curves inline (the update of every running tween calls it).
inline float EvaluateInline(Ease ease, float t, float overshoot = kCurveDefault, float period = 0.f) {
  if (ease == Ease::OutQuad) {
    const float u = 1.f - t;
    return 1.f - u * u;
  }
  if (ease == Ease::Linear) return t;
  return Evaluate(ease, t, overshoot, period);
}

// "OutQuad" for Ease::OutQuad; used in messages.
const char* EaseName(Ease ease);

}  // namespace engine::tween
