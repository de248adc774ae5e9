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

// Loops with nothing to report at their ends (no OnStepComplete) are passed without a full update;
// the values, the loop count and the time played read the same as ever. A loop of 0.8 s under steps
// of 0.125 s puts the loop ends between frames.
TEST_F(LoopAndTime, LoopEndsWithNothingToReportShowTheSameValuesAndCounts) {
  constexpr float kLoop = 0.8f;
  const tween::LoopType types[] = {tween::LoopType::Restart, tween::LoopType::Yoyo, tween::LoopType::Incremental};
  for (tween::LoopType type : types) {
    SCOPED_TRACE(static_cast<int>(type));
    float v = 0;
    tween::Tween t = tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, kLoop)
                         .SetEase(tween::Ease::Linear)
                         .SetLoops(-1, type);
    float played = 0;
    for (float at : {1.f, 2.125f, 3.5f, 9.875f}) {
      Play(at - played);
      played = at;
      SCOPED_TRACE(at);
      const int loop = static_cast<int>(at / kLoop);
      const float inLoop = at - static_cast<float>(loop) * kLoop;
      float expected = inLoop / kLoop;
      if (type == tween::LoopType::Yoyo && loop % 2 == 1) expected = 1.f - expected;
      if (type == tween::LoopType::Incremental) expected += static_cast<float>(loop);
      EXPECT_NEAR(v, expected, 1e-4f);
      EXPECT_EQ(t.CompletedLoops(), loop);
      EXPECT_NEAR(t.Elapsed(), at, 1e-4f);
      EXPECT_NEAR(t.Elapsed(false), inLoop, 1e-4f);
    }
    t.Kill();
  }
}

// The same loops end where they should when asked from outside: Complete ends the loop the tween
// is in, a finite tween completes once at the end of its last loop.
TEST_F(LoopAndTime, LoopsPassedQuietlyEndOnTimeAndCompleteTheLoopTheyAreIn) {
  float v = 0;
  int completes = 0;
  tween::Tween endless = tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.8f)
                             .SetEase(tween::Ease::Linear)
                             .SetLoops(-1, tween::LoopType::Yoyo)
                             .OnComplete([&] { ++completes; });
  Play(1.375f);  // the second loop, going back
  endless.Complete();
  EXPECT_FLOAT_EQ(v, 0.f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(endless.IsActive());

  float w = 0;
  tween::Tween three = tween::To([&] { return w; }, [&](float x) { w = x; }, 1.f, 0.8f)
                           .SetEase(tween::Ease::Linear)
                           .SetLoops(3, tween::LoopType::Restart)
                           .OnComplete([&] { ++completes; });
  Play(2.375f);
  EXPECT_TRUE(three.IsActive());
  EXPECT_NEAR(w, (2.375f - 1.6f) / 0.8f, 1e-4f);
  EXPECT_EQ(three.CompletedLoops(), 2);
  Play(0.125f);
  EXPECT_FLOAT_EQ(w, 1.f);
  EXPECT_EQ(completes, 2);
  EXPECT_FALSE(three.IsActive());

  // A loop end is reported whenever someone listens, from the moment they do.
  float u = 0;
  int steps = 0;
  tween::Tween reported = tween::To([&] { return u; }, [&](float x) { u = x; }, 1.f, 0.8f).SetLoops(-1);
  Play(1.f);
  reported.OnStepComplete([&] { ++steps; });
  Play(1.5f);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(reported.CompletedLoops(), 3);
}

// A curve's own settings reach every update, not only the first.
TEST_F(LoopAndTime, CurveSettingsHoldAtEveryUpdate) {
  float v = 0;
  tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).SetEase(tween::Ease::InBack, 0.f);
  for (int frame = 1; frame <= 6; ++frame) {
    Play(kDt);
    const float x = static_cast<float>(frame) * kDt;
    EXPECT_NEAR(v, x * x * x, 1e-6f) << frame;  // no overshoot: a plain cube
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
  tween::DelayedCall(
      0.25f, [&] { ++calls; }, true);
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
  tween::DelayedCall(
      0.f, [&] { tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).SetEase(tween::Ease::Linear); });
  Step(1, kDt);  // the call runs; the new tween has not moved yet
  EXPECT_FLOAT_EQ(v, 0.f);
  Step(1, kDt);
  EXPECT_FLOAT_EQ(v, 0.125f);
}

}  // namespace
