/*
 * Builds tween sequences, advances time with Play and checks which values and callbacks the
 * timeline has produced by then. The fixture's helpers make linear tweens over three floats and
 * callbacks that append to one event list, so a test can read both progress and order. Steps have
 * to be added before the first frame, because a started sequence refuses them. Expected values
 * follow from the linear ease, except where a sequence gets an ease of its own.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTest.h"

namespace {

using namespace engine;
using tweentest::ExpectVec;
using tweentest::TweenTest;

class SequenceTest : public TweenTest {
 protected:
  float x = 0, y = 0, z = 0;
  std::vector<std::string> events;
  // The start value is not captured here: the tween reads it through the getter when it begins.
  // That is why X(0, 1) built while x is still 0 runs from 1 to 0 when it follows X(1, 1).
  tween::Tween X(float end, float d) {
    return Lin(tween::To([this] { return x; }, [this](float v) { x = v; }, end, d));
  }
  tween::Tween Y(float end, float d) {
    return Lin(tween::To([this] { return y; }, [this](float v) { y = v; }, end, d));
  }
  tween::Tween Z(float end, float d) {
    return Lin(tween::To([this] { return z; }, [this](float v) { z = v; }, end, d));
  }
  static tween::Tween Lin(tween::Tween t) { return t.SetEase(tween::Ease::Linear); }
  // The callback keeps its own copy of the text but reaches events through the fixture pointer, so
  // it must not run after the fixture is gone.
  tween::TweenCallback Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
};

// Timeline: x 0->1 over [0,1], joined by y 0->2 over [0,0.5], z 0->4 inserted over [0.25,0.75],
// a wait to 2, a callback at 2, then x 1->0 over [2,3].
TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackAtChosenTimes) {
  tween::Sequence s = tween::Sequence::Create();
  s.Append(X(1, 1))
      .Join(Y(2, 0.5f))
      .Insert(0.25f, Z(4, 0.5f))
      .AppendInterval(1)
      .AppendCallback(Note("cb"))
      .Append(X(0, 1))
      .OnComplete(Note("done"));
  // The joined and inserted tweens end at 0.5 and 0.75, inside the first second, so they add
  // nothing: 1 + 1 + 1 = 3.
  EXPECT_FLOAT_EQ(s.Duration(), 3.f);

  struct Check {
    float at, x, y, z;
    std::size_t events;
  } checks[] = {
      {0.25f, 0.25f, 1, 0, 0}, {0.5f, 0.5f, 2, 2, 0}, {1.0f, 1, 2, 4, 0}, {1.875f, 1, 2, 4, 0},
      {2.0f, 1, 2, 4, 1},      {2.5f, 0.5f, 2, 4, 1}, {3.0f, 0, 2, 4, 2},
  };
  // The table holds absolute times in rising order while Play takes a span, so each round plays
  // the difference, such as 1.875 - 1 = 0.875.
  float played = 0;
  for (const Check& c : checks) {
    Play(c.at - played);
    played = c.at;
    SCOPED_TRACE(c.at);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
    EXPECT_FLOAT_EQ(z, c.z);
    EXPECT_EQ(events.size(), c.events);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"cb", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, StepsOnOneTargetChainFromWhereTheLastEnded) {
  Transform& t = Make("box")->transform();
  tween::Sequence::Create()
      .Append(tween::DOMove(t, {2, 0, 0}, 0.5f).SetEase(tween::Ease::Linear))
      .Append(tween::DOMove(t, {2, 4, 0}, 0.5f).SetEase(tween::Ease::Linear))
      .Append(tween::DOScale(t, 3.f, 0.5f).SetEase(tween::Ease::Linear));
  // Halfway through the second move. An x of 2 shows that it started from where the first ended;
  // from the origin, x would be 1 here.
  Play(0.75f);
  ExpectVec(t.position(), {2, 2, 0});
  Play(0.5f);
  ExpectVec(t.position(), {2, 4, 0});
  ExpectVec(t.localScale(), {2, 2, 2});
}

TEST_F(SequenceTest, NestedSequencesAndCallbacksAtTheStart) {
  tween::Sequence inner = tween::Sequence::Create();
  inner.AppendCallback(Note("inner start")).Append(Y(1, 0.5f)).AppendCallback(Note("inner end"));
  tween::Sequence outer = tween::Sequence::Create();
  outer.AppendCallback(Note("outer start")).Append(X(1, 0.5f)).Append(inner).Join(Z(2, 0.25f));
  // Callbacks take no time, so inner lasts 0.5 and outer 0.5 + 0.5. Join starts Z together with
  // inner, at 0.5, and not with X.
  EXPECT_FLOAT_EQ(outer.Duration(), 1.f);
  Play(kDt);
  EXPECT_EQ(events, (std::vector<std::string>{"outer start"}));
  Play(0.5f);  // 0.625: inside the inner sequence
  EXPECT_FLOAT_EQ(x, 1);
  // Inner has run for 0.125 s: y is 0.125 / 0.5 = 0.25, and z is 2 * 0.125 / 0.25 = 1.
  EXPECT_FLOAT_EQ(y, 0.25f);
  EXPECT_FLOAT_EQ(z, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"outer start", "inner start"}));
  Play(0.375f);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_EQ(events.back(), "inner end");
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysItsStepsBackwards) {
  tween::Sequence s = tween::Sequence::Create();
  // The second pass mirrors the first: 1.25 s reads as position 2 - 1.25 = 0.75 and 1.75 s as
  // 0.25, so y unwinds fully before x moves.
  s.Append(X(1, 0.5f)).Append(Y(1, 0.5f)).SetLoops(2, tween::LoopType::Yoyo);
  Play(0.75f);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 0.5f);
  Play(0.5f);  // 1.25: a quarter of a second back from the end
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_FLOAT_EQ(x, 1);
  Play(0.5f);  // 1.75: back through y and into x
  EXPECT_FLOAT_EQ(y, 0);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Play(0.25f);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsPutEveryStepBackToItsStart) {
  int steps = 0;
  tween::Sequence s = tween::Sequence::Create();
  s.Append(X(1, 0.5f)).Append(Y(1, 0.5f)).AppendCallback(Note("end")).SetLoops(3).OnStepComplete([&] { ++steps; });
  Play(1.25f);  // a quarter into the second loop: x restarted from 0, y back at its start
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(events.size(), 1u);
  Play(1.75f);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 1);
}

TEST_F(SequenceTest, EasedSequenceMapsItsWholeTimeline) {
  tween::Sequence s = tween::Sequence::Create();
  s.Append(X(1, 1)).SetEase(tween::Ease::InQuad);
  // The ease bends the sequence's own clock: at half time InQuad gives 0.5 * 0.5 = 0.25, and the
  // linear step inside is then played to 0.25.
  Play(0.5f);
  EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(SequenceTest, BuildingMistakesAreRefused) {
  tween::Tween a = X(1, 1);
  tween::Sequence s = tween::Sequence::Create();
  s.Append(a);
  EXPECT_THROW(tween::Sequence::Create().Append(a), std::invalid_argument);  // already nested
  EXPECT_THROW(s.Append(s), std::invalid_argument);
  EXPECT_THROW(s.Append(tween::Tween{}), std::invalid_argument);
  EXPECT_THROW(s.Append(Y(1, 1).SetLoops(-1)), std::invalid_argument);
  EXPECT_THROW(a.SetLoops(2), std::invalid_argument);  // laid out already
  EXPECT_THROW(s.AppendInterval(-1), std::invalid_argument);
  // One frame is enough to start the sequence; from then on even a valid step is refused.
  Play(kDt);
  // A try block rather than EXPECT_THROW, because the message is checked as well.
  try {
    s.Append(Z(1, 1));
    FAIL() << "no throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("Sequence::Append: the sequence has already started"));
  }
}

// A sequence killed in the frame it was built frees its tweens with it; the slots they leave are
// each handed out once again, so two tweens made afterwards are two tweens, each at its own pace.
TEST_F(SequenceTest, KilledBeforeItsFirstFrameLeavesNoSlotTwice) {
  tween::Sequence s = tween::Sequence::Create();
  s.Append(X(1, 1)).Append(Y(1, 1));
  s.Kill();
  Play(kDt);
  for (int round = 0; round < 3; ++round) {
    // Both values go back to 0 before the tweens start from them, so half a second has to leave
    // 0.5 in each.
    x = y = 0;
    tween::Tween a = X(1, 1), b = Y(1, 1);
    EXPECT_FALSE(a == b);
    Play(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f) << round;
    EXPECT_FLOAT_EQ(y, 0.5f) << round;
    a.Kill();
    b.Kill();
    Play(kDt);
  }
}

}  // namespace
