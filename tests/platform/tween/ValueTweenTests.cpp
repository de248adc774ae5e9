/*
 * Checks tweens over plain variables: a getter lambda reads a local of the test, a setter lambda
 * writes it, and the test compares the local after stepping frames. Options are chained onto the
 * tween between its creation and its first update, which is when the start value is read. The
 * lambdas hold references, so the locals have to live as long as the tweens are being updated.
 */
#include <cstdint>
#include <stdexcept>

#include "TweenTest.h"

namespace {

using namespace engine;
using tweentest::TweenTest;

class ValueTween : public TweenTest {};

// One row per value type: a linear tween over 1 s, checked a quarter in and at the end.
TEST_F(ValueTween, EachTypeAtChosenTimes) {
  // Start and end values are picked so that a quarter of the way is an exact binary number: f goes
  // 1 to 3 and gives 1.5, d goes -1 to 3 and gives 0.
  int i = 0;
  std::int64_t l = 0;
  float f = 1.f;
  double d = -1.0;
  Vector2 v2{0, 0};
  Vector3 v3{1, 1, 1};
  Vector4 v4{0, 0, 0, 0};
  Color c{0, 0, 0, 0};
  auto lin = [](tween::Tween t) { t.SetEase(tween::Ease::Linear); };
  lin(tween::To([&] { return i; }, [&](int v) { i = v; }, 10, 1.f));
  lin(tween::To([&] { return l; }, [&](std::int64_t v) { l = v; }, std::int64_t{4'000'000'000'000}, 1.f));
  lin(tween::To([&] { return f; }, [&](float v) { f = v; }, 3.f, 1.f));
  lin(tween::To([&] { return d; }, [&](double v) { d = v; }, 3.0, 1.f));
  lin(tween::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{4, -8}, 1.f));
  lin(tween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{5, 1, -3}, 1.f));
  lin(tween::To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4{4, 4, 4, 8}, 1.f));
  lin(tween::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 1}, 1.f));

  Play(0.25f);
  EXPECT_EQ(i, 2);  // 2.5 rounds to the even neighbour
  // Exact only if the arithmetic is wider than float: the odd factor of this number, 244140625,
  // needs 28 bits and a float holds 24.
  EXPECT_EQ(l, 1'000'000'000'000);
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_DOUBLE_EQ(d, 0.0);
  EXPECT_FLOAT_EQ(v2.x, 1.f);
  EXPECT_FLOAT_EQ(v2.y, -2.f);
  tweentest::ExpectVec(v3, {2, 1, 0});
  EXPECT_FLOAT_EQ(v4.w, 2.f);
  EXPECT_FLOAT_EQ(c.r, 0.25f);
  EXPECT_FLOAT_EQ(c.g, 0.125f);
  EXPECT_FLOAT_EQ(c.a, 0.25f);

  Play(0.5f);
  EXPECT_EQ(i, 8);  // 7.5 rounds to the even neighbour

  Play(0.25f);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(l, 4'000'000'000'000);
  EXPECT_FLOAT_EQ(f, 3.f);
  EXPECT_DOUBLE_EQ(d, 3.0);
  tweentest::ExpectVec(v3, {5, 1, -3});
  EXPECT_EQ(c, (Color{1, 0.5f, 0, 1}));
  // All eight tweens must leave the active list in the same frame in which they write their end
  // values.
  EXPECT_EQ(tween::ActiveTweenCount(), 0);
}

TEST_F(ValueTween, DefaultEaseIsOutQuadAndStartIsReadWhenTheTweenStarts) {
  float x = 0.f;
  tween::Tween t = tween::To([&] { return x; }, [&](float v) { x = v; }, 10.f, 1.f);
  x = 2.f;  // changed after creation, before the first update: the tween starts from here
  Play(0.5f);
  // OutQuad is 1 - (1 - t)^2, which is 0.75 at half time, so x is 2 + 8 * 0.75 = 8. A start value
  // taken at creation would give 7.5.
  EXPECT_FLOAT_EQ(x, 2.f + 8.f * 0.75f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

TEST_F(ValueTween, RelativeFromDelayAndAlpha) {
  float a = 5.f, b = 5.f, late = 0.f;
  Color col{0.2f, 0.4f, 0.6f, 1.f};
  tween::To([&] { return a; }, [&](float v) { a = v; }, 2.f, 1.f).SetRelative().SetEase(tween::Ease::Linear);
  // From turns the direction round: b starts at the given 1 and returns to the 5 it held.
  tween::To([&] { return b; }, [&](float v) { b = v; }, 1.f, 1.f).From().SetEase(tween::Ease::Linear);
  // The delay uses up the first Play, so late is still 0 at 0.5 s and half way at 1 s.
  tween::To([&] { return late; }, [&](float v) { late = v; }, 1.f, 1.f).SetDelay(0.5f).SetEase(tween::Ease::Linear);
  tween::ToAlpha([&] { return col; }, [&](Color v) { col = v; }, 0.f, 1.f).SetEase(tween::Ease::Linear);
  Play(0.5f);
  EXPECT_FLOAT_EQ(a, 6.f);  // 5 -> 7
  EXPECT_FLOAT_EQ(b, 3.f);  // 1 -> 5
  EXPECT_FLOAT_EQ(late, 0.f);
  EXPECT_FLOAT_EQ(col.a, 0.5f);
  // Written between two updates, so the setter must receive a colour built from a fresh read. A
  // colour remembered from the start would put r back to 0.2.
  col.r = 0.9f;  // the alpha tween leaves the rest of the colour alone
  Play(0.5f);
  EXPECT_FLOAT_EQ(a, 7.f);
  EXPECT_FLOAT_EQ(b, 5.f);
  EXPECT_FLOAT_EQ(late, 0.5f);
  EXPECT_EQ(col, (Color{0.9f, 0.4f, 0.6f, 0.f}));
}

TEST_F(ValueTween, VirtualAndDelayedCall) {
  std::vector<int> seen;
  // Four frames of 0.125 s over 0.5 s give one whole step each; the start value 0 is not reported.
  tween::Virtual(0, 4, 0.5f, [&](int v) { seen.push_back(v); }).SetEase(tween::Ease::Linear);
  int calls = 0;
  // 0.375 s is the third frame: not yet due after two frames, done after four. The handle goes
  // inactive once the call is made.
  tween::Tween call = tween::DelayedCall(0.375f, [&] { ++calls; });
  Play(0.25f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(call.IsActive());
  Play(0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(call.IsActive());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ValueTween, ZeroDurationJumpsToTheEndOnItsFirstUpdate) {
  float x = 0.f;
  int completes = 0;
  // A single frame has to write the end value and complete the tween, without dividing by the
  // duration of 0.
  tween::To([&] { return x; }, [&](float v) { x = v; }, 4.f, 0.f).OnComplete([&] { ++completes; });
  Step();
  EXPECT_FLOAT_EQ(x, 4.f);
  EXPECT_EQ(completes, 1);
}

TEST_F(ValueTween, BadArgumentsNameTheCall) {
  float x = 0.f;
  auto get = [&] { return x; };
  auto set = [&](float v) { x = v; };
  try {
    tween::To(get, set, 1.f, -1.f);
    // Reached only when To returns normally, which would otherwise let the test pass without any
    // check.
    FAIL() << "no throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("tween::To: duration"));
  }
  tween::Tween t = tween::To(get, set, 1.f, 1.f);
  // -1 is the count for endless loops, so -2 is the first value below the valid range.
  EXPECT_THROW(t.SetLoops(-2), std::invalid_argument);
  EXPECT_THROW(t.SetDelay(-0.5f), std::invalid_argument);
  // An empty setter is refused when the tween is made, where the caller can still be found, not in
  // a later update.
  EXPECT_THROW(tween::To(get, tween::Setter<float>{}, 1.f, 1.f), std::invalid_argument);
}

}  // namespace
