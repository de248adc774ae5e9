#include "TweenTest.h"

namespace {

using namespace engine;
using tweentest::TweenTest;

class LoopAndTime : public TweenTest {};

struct LoopCase {
  const char* name;
  int loops;
  tween::LoopType type;
  // Values of a linear 0 -> 1 tween of 1 s at 0.5, 1.25, 2.75 and at 3 s (the end of three loops).
  float at05, at125, at275, end;
};

TEST_F(LoopAndTime, RestartYoyoAndIncrementalLoops) {
  const LoopCase cases[] = {
      {"restart", 3, tween::LoopType::Restart, 0.5f, 0.25f, 0.75f, 1.f},
      {"yoyo", 3, tween::LoopType::Yoyo, 0.5f, 0.75f, 0.75f, 1.f},
      {"incremental", 3, tween::LoopType::Incremental, 0.5f, 1.25f, 2.75f, 3.f},
      {"for ever", -1, tween::LoopType::Restart, 0.5f, 0.25f, 0.75f, 1.f},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    float v = 0;
    int steps = 0, completes = 0;
    tween::Tween t = tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)
                         .SetEase(tween::Ease::Linear)
                         .SetLoops(c.loops, c.type)
                         .OnStepComplete([&] { ++steps; })
                         .OnComplete([&] { ++completes; });
    Play(0.5f);
    EXPECT_FLOAT_EQ(v, c.at05);
    Play(0.75f);
    EXPECT_FLOAT_EQ(v, c.at125);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Play(1.5f);
    EXPECT_FLOAT_EQ(v, c.at275);
    Play(0.25f);
    EXPECT_FLOAT_EQ(v, c.end);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, c.loops < 0 ? 0 : 1);
    EXPECT_EQ(t.IsActive(), c.loops < 0);
    t.Kill();
  }
}

TEST_F(LoopAndTime, IncrementalRotationKeepsTurning) {
  Transform& ray = Make("ray")->transform();
  tween::DOLocalRotate(ray, {0, 0, -360}, 1.f, tween::RotateMode::FastBeyond360)
      .SetEase(tween::Ease::Linear)
      .SetLoops(-1, tween::LoopType::Incremental);
  Play(2.25f);
  EXPECT_LT(Angle(ray.localRotation(), Euler(0, 0, -90)), 0.01f);
}

TEST_F(LoopAndTime, UnscaledTweensRunWhileGameTimeIsStopped) {
  float scaled = 0, unscaled = 0;
  int calls = 0;
  tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.f, 1.f).SetEase(tween::Ease::Linear);
  tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.f, 1.f)
      .SetEase(tween::Ease::Linear)
      .SetUpdate(true);
  tween::DelayedCall(0.25f, [&] { ++calls; }, true);
  Time::SetTimeScale(0.f);
  Play(0.5f);
  EXPECT_FLOAT_EQ(scaled, 0.f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  EXPECT_EQ(calls, 1);
  Time::SetTimeScale(0.5f);  // game time at half speed
  Play(0.5f);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(unscaled, 1.f);
}

TEST_F(LoopAndTime, UpdateKindCanChangeWhileRunning) {
  float v = 0;
  tween::Tween t = tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).SetEase(tween::Ease::Linear);
  Play(0.25f);
  Time::SetTimeScale(0.f);
  Play(0.25f);
  EXPECT_FLOAT_EQ(v, 0.25f);
  t.SetUpdate(tween::UpdateType::Unscaled);
  Play(0.25f);
  EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(LoopAndTime, TweensMadeInsideACallbackStartTheNextFrame) {
  float v = 0;
  tween::DelayedCall(0.f, [&] {
    tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).SetEase(tween::Ease::Linear);
  });
  Step(1, kDt);  // the call runs; the new tween has not moved yet
  EXPECT_FLOAT_EQ(v, 0.f);
  Step(1, kDt);
  EXPECT_FLOAT_EQ(v, 0.125f);
}

}  // namespace
