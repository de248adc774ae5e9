/*
 * Maps linear progress to eased progress with one switch over the curve, and turns a curve into
 * its name with a second one. Sine, exponential, circular and back curves are computed in place,
 * while the power, elastic and bounce families go through file-local helpers. Apart from
 * InOutSine, the InOut curves join a half-height In curve to a half-height Out curve at t = 0.5.
 * Nothing is stored between calls, and t is not clamped on entry.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.f;
constexpr float kTwoPi = kPi * 2.f;

// Four parabolas of equal steepness, each shifted to its own lowest point. Neighbours meet at 1:
// at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1 and the second 0.25 + 0.75 = 1. The last also
// ends on 1, as 0.015625 + 0.984375.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic: amplitude below 1 would not reach the end, so it is raised to 1 (the usual rule).
float Elastic(float t, float amplitude, float period, bool in) {
  // The decay factor is still 2^-10 at the far end of the curve, so the formula leaves a small
  // residue there; both ends are returned exactly instead.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  const float a = amplitude < 1.f ? 1.f : amplitude;
  // Phase shift that makes the sine equal -1/a where the decay factor is 1, so the Out curve
  // starts at a * (-1/a) + 1 = 0. With a = 1 it is a quarter period, 0.075 for a period of 0.3.
  const float s = period / kTwoPi * std::asin(1.f / a);
  if (in) {
    t -= 1.f;
    return -(a * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / period));
  }
  return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / period) + 1.f;
}

float Pow(float t, int n) {
  float r = 1.f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.f - Pow(1.f - t, n); }
// The factor 2^(n-1) brings the first half to 0.5 at the middle: for n = 2, 2 * 0.25 = 0.5, which
// is also where the second half begins.
float InOutPow(float t, int n) { return t < 0.5f ? Pow(2.f, n - 1) * Pow(t, n) : 1.f - Pow(-2.f * t + 2.f, n) / 2.f; }

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  // NaN marks "not given", which leaves 0 usable as a real overshoot. It needs isnan because NaN
  // never compares equal to itself.
  const bool unset = std::isnan(overshootOrAmplitude);
  const float overshoot = unset ? 1.70158f : overshootOrAmplitude;
  const float amplitude = unset ? 1.f : overshootOrAmplitude;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.f);
    case Ease::InQuad: return InPow(t, 2);
    case Ease::Unset:
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
    case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      if (t <= 0.f) return 0.f;
      if (t >= 1.f) return 1.f;
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    // Rounding, or a t slightly past 1, can make the difference negative; the floor at 0 keeps
    // sqrt from returning NaN.
    case Ease::InCirc: return 1.f - std::sqrt(std::max(0.f, 1.f - t * t));
    case Ease::OutCirc: return std::sqrt(std::max(0.f, 1.f - (t - 1.f) * (t - 1.f)));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(std::max(0.f, 1.f - 4.f * t * t))) / 2.f
                      : (std::sqrt(std::max(0.f, 1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f))) + 1.f) / 2.f;
    // Elastic divides by the period, so zero and negative values are replaced before the call.
    case Ease::InElastic: return Elastic(t, amplitude, period > 0.f ? period : 0.3f, true);
    case Ease::OutElastic: return Elastic(t, amplitude, period > 0.f ? period : 0.3f, false);
    case Ease::InOutElastic: {
      const float p = period > 0.f ? period : 0.45f;
      return t < 0.5f ? Elastic(2.f * t, amplitude, p, true) / 2.f
                      : 0.5f + Elastic(2.f * t - 1.f, amplitude, p, false) / 2.f;
    }
    // Negative while t < overshoot / (overshoot + 1), about 0.63 by default, so the value first
    // backs away by roughly 10 percent of the range.
    case Ease::InBack: return t * t * ((overshoot + 1.f) * t - overshoot);
    case Ease::OutBack: {
      const float u = t - 1.f;
      return u * u * ((overshoot + 1.f) * u + overshoot) + 1.f;
    }
    case Ease::InOutBack: {
      // Each half is played at half height; the larger overshoot keeps the pull-back near 10
      // percent of the whole range.
      const float s = overshoot * 1.525f;
      const float u = 2.f * t;
      if (u < 1.f) return 0.5f * (u * u * ((s + 1.f) * u - s));
      const float v = u - 2.f;
      return 0.5f * (v * v * ((s + 1.f) * v + s) + 2.f);
    }
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
  }
  // Reached only with a value outside the enumeration, which then behaves as Linear.
  return t;
}

const char* EaseName(Ease ease) {
  switch (ease) {
    // One row per family of eases, as the enum lists them.
    // clang-format off
#define LG_EASE(name) \
  case Ease::name: return #name;
    LG_EASE(Unset) LG_EASE(Linear)
    LG_EASE(InSine) LG_EASE(OutSine) LG_EASE(InOutSine)
    LG_EASE(InQuad) LG_EASE(OutQuad) LG_EASE(InOutQuad)
    LG_EASE(InCubic) LG_EASE(OutCubic) LG_EASE(InOutCubic)
    LG_EASE(InQuart) LG_EASE(OutQuart) LG_EASE(InOutQuart)
    LG_EASE(InQuint) LG_EASE(OutQuint) LG_EASE(InOutQuint)
    LG_EASE(InExpo) LG_EASE(OutExpo) LG_EASE(InOutExpo)
    LG_EASE(InCirc) LG_EASE(OutCirc) LG_EASE(InOutCirc)
    LG_EASE(InElastic) LG_EASE(OutElastic) LG_EASE(InOutElastic)
    LG_EASE(InBack) LG_EASE(OutBack) LG_EASE(InOutBack)
    LG_EASE(InBounce) LG_EASE(OutBounce) LG_EASE(InOutBounce)
#undef LG_EASE
    // clang-format on
  }
  return "?";
}

}  // namespace engine::tween
