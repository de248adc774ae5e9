#pragma once
// TweenTest: the engine fixture with steps of an exact binary fraction of a second, so the time a
// tween has played is exact and values can be checked at chosen times.
#include "EngineTest.h"
#include "platform/tween/Tweens.h"

namespace tweentest {

class TweenTest : public testsupport::EngineTest {
 protected:
  static constexpr float kDt = 0.125f;
  // Plays `seconds` of frames of kDt (a multiple of kDt).
  void Play(float seconds, float dt = kDt) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }
};

inline void ExpectVec(const engine::Vector3& actual, const engine::Vector3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace tweentest
