/*
 * Checks the easing curves as plain functions of time, with no engine and no tween running. A
 * table compares Evaluate with values at chosen times, a sweep over the enum pins both ends of the
 * curves, and a last test covers the unset ease and the optional shape parameters. EaseName is
 * used just to label failures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace {

using engine::tween::Ease;
using engine::tween::Evaluate;

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Values worked out by hand from the curves' definitions.
TEST(Ease, ValuesAtChosenTimes) {
  // The in-out rows at 0.25 can be derived from the In rows at 0.5: time is doubled, the result
  // halved. InQuad gives 0.25 at 0.5, so InOutQuad gives 0.125 at 0.25.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
      {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
      {Ease::InOutSine, 0.25f, 0.5f * (1.f - std::cos(0.25f * 3.14159265f))},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 1.f - 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.25f, (1.f - std::sqrt(0.75f)) / 2.f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, 0.5f * 0.25f * ((1.70158f * 1.525f + 1.f) * 0.5f - 1.70158f * 1.525f)},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << engine::tween::EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  // The sweep relies on the enumerators being contiguous from Linear to InOutBounce; a curve
  // placed outside that range would not be checked here.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto e = static_cast<Ease>(i);
    // A bare 2^(10(t - 1)) gives about 0.00098 at 0, outside this tolerance, so InExpo has to land
    // on zero itself.
    EXPECT_NEAR(Evaluate(e, 0.f), 0.f, 1e-5f) << engine::tween::EaseName(e);
    EXPECT_NEAR(Evaluate(e, 1.f), 1.f, 1e-5f) << engine::tween::EaseName(e);
  }
}

TEST(Ease, UnsetIsTheDefaultOutQuadAndParametersShapeBackAndElastic) {
  // Both sides should come to 1 - 0.7 * 0.7 = 0.51.
  EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.3f), Evaluate(Ease::OutQuad, 0.3f));
  EXPECT_EQ(engine::tween::kDefaultEase, Ease::OutQuad);
  // No overshoot: InBack is a plain cube.
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 0.f), 0.125f, 1e-6f);
  // A longer period swings fewer times: OutElastic with period 1 at 0.5 differs from the default.
  EXPECT_GT(std::fabs(Evaluate(Ease::OutElastic, 0.5f, 1.f, 1.f) - Evaluate(Ease::OutElastic, 0.5f)), 0.01f);
}

}  // namespace
