/*
 * Checks when coroutines start, resume and end, by stepping the engine frame by frame. Runner's
 * routines append short marks to a list, some with the frame number, and the tests compare that
 * list with the frames they stepped. A routine is started through its component, which ties its
 * life to that component and its object. Several tests also look at the engine's running count,
 * since a routine that has gone silent might still be held.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"

using namespace engine;

namespace {

struct Runner : Component {
  std::vector<std::string> seen;
  bool flag = false;
  double waitBegan = 0, waited = 0;

  Coroutine Inner() {
    seen.push_back("inner-begin");
    co_await NextFrame{};
    seen.push_back("inner-end");
  }
  // Passes through each kind of wait in turn, so the last mark in the list tells which wait the
  // routine is sitting in.
  Coroutine Main() {
    seen.push_back(Str("begin@", Time::frameCount()));
    co_await NextFrame{};
    seen.push_back(Str("next@", Time::frameCount()));
    waitBegan = Time::timeAsDouble();
    co_await WaitForSeconds{0.5f};
    waited = Time::timeAsDouble() - waitBegan;
    seen.push_back("after-half-second");
    co_await Inner();
    seen.push_back("after-inner");
    // The condition is asked again until it holds, so a test decides the moment by setting flag.
    co_await WaitUntil{[this] { return flag; }};
    seen.push_back("flag");
  }
  Coroutine Realtime() {
    co_await WaitForSecondsRealtime{0.25f};
    seen.push_back("real");
  }
  Coroutine ZeroWaits() {
    seen.push_back(Str("zero@", Time::frameCount()));
    co_await WaitForSeconds{0.f};
    seen.push_back(Str("game@", Time::frameCount()));
    co_await WaitForSecondsRealtime{0.f};
    seen.push_back(Str("real@", Time::frameCount()));
  }
  // Waits a frame before throwing, so the exception leaves from a resume inside the engine's frame
  // and not from StartCoroutine.
  Coroutine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

using CoroutineTest = testsupport::EngineTest;

TEST_F(CoroutineTest, RunsToTheFirstWaitAtOnceThenResumesAfterUpdate) {
  auto* r = Make("r")->AddComponent<Runner>();
  Step();
  r->StartCoroutine(r->Main());
  EXPECT_EQ(r->seen, (std::vector<std::string>{"begin@1"}));
  Step();
  EXPECT_EQ(r->seen.back(), "next@2");
  // 0.45 seconds is short of the half second, so nothing new may appear yet.
  AdvanceGameTime(0.45f);
  EXPECT_EQ(r->seen.back(), "next@2");
  ASSERT_TRUE(StepUntil([r] { return !r->seen.empty() && r->seen.back() == "inner-begin"; }, 30));
  // Resumed on the first frame at least half a second after the wait began, then straight into the inner routine.
  EXPECT_GE(r->waited, 0.5 - 1e-6);
  // The wait may overshoot by less than one frame; a full frame more would mean a resume came
  // late.
  EXPECT_LT(r->waited, 0.5 + kFrame);
  Step();
  EXPECT_EQ(r->seen.back(), "after-inner");
  Step(5);
  EXPECT_EQ(r->seen.back(), "after-inner");
  r->flag = true;
  Step();
  EXPECT_EQ(r->seen.back(), "flag");
  EXPECT_EQ(engine().coroutines().runningCount(), 0u);
}

TEST_F(CoroutineTest, GameTimeWaitsFreezeAtTimeScaleZeroRealtimeWaitsDoNot) {
  auto* r = Make("r")->AddComponent<Runner>();
  Step();
  r->StartCoroutine(r->Main());
  // This step takes Main past its first wait and into the half-second one before time is frozen.
  Step();
  r->StartCoroutine(r->Realtime());
  Time::SetTimeScale(0);
  AdvanceRealTime(1.f);
  EXPECT_EQ(r->seen.back(), "real");
  EXPECT_EQ(std::count(r->seen.begin(), r->seen.end(), "after-half-second"), 0);
}

TEST_F(CoroutineTest, StopsWhenTheObjectIsDeactivatedNotWhenTheComponentIsDisabled) {
  auto* r = Make("r")->AddComponent<Runner>();
  Step();
  r->StartCoroutine(r->Main());
  r->SetEnabled(false);
  Step();
  EXPECT_EQ(r->seen.back(), "next@2") << "a disabled component's coroutine goes on";
  r->gameObject().SetActive(false);
  // Switched off and on again with no frame between, so the stop has to happen inside SetActive
  // and not at a later check.
  r->gameObject().SetActive(true);
  AdvanceGameTime(1.f);
  EXPECT_EQ(r->seen.back(), "next@2") << "deactivation stopped it for good";
  EXPECT_EQ(engine().coroutines().runningCount(), 0u);
}

TEST_F(CoroutineTest, StopCoroutineAndDestroyEndOnlyTheirRoutines) {
  auto* r = Make("r")->AddComponent<Runner>();
  Step();
  CoroutineHandle a = r->StartCoroutine(r->Main());
  r->StartCoroutine(r->Realtime());
  // Stopped before its first resume, so "begin@1" is the only mark Main leaves, while Realtime on
  // the same component goes on.
  r->StopCoroutine(a);
  AdvanceRealTime(0.3f);
  EXPECT_EQ(r->seen, (std::vector<std::string>{"begin@1", "real"}));
  r->StartCoroutine(r->Main());
  Object::Destroy(r);
  Step(3);
  EXPECT_EQ(engine().coroutines().runningCount(), 0u);
}

TEST_F(CoroutineTest, AnExceptionEndsTheRoutineWithALogLine) {
  auto* r = Make("r")->AddComponent<Runner>();
  Step();
  r->StartCoroutine(r->Throws());
  Step(2);
  EXPECT_TRUE(log().Contains("boom"));
  EXPECT_EQ(engine().coroutines().runningCount(), 0u);
}

TEST_F(CoroutineTest, CannotStartOnAnInactiveObject) {
  GameObject* go = Make("r");
  auto* r = go->AddComponent<Runner>();
  go->SetActive(false);
  // The returned handle tests as false, and the empty list shows that not even the part before the
  // first wait ran.
  EXPECT_FALSE(r->StartCoroutine(r->Main()));
  EXPECT_TRUE(r->seen.empty());
  EXPECT_TRUE(log().Contains("inactive"));
}

TEST_F(CoroutineTest, AZeroSecondWaitStartedInUpdateResumesOnTheNextFrame) {
  struct Starter : Runner {
    void Update() override {
      if (Time::frameCount() == 2) StartCoroutine(ZeroWaits());
    }
  };
  auto* r = Make("r")->AddComponent<Starter>();
  Step(4);
  // A zero wait still costs one frame, in game time and real time alike: begun in frame 2, resumed
  // in 3, then in 4.
  EXPECT_EQ(r->seen, (std::vector<std::string>{"zero@2", "game@3", "real@4"}));
}

TEST_F(CoroutineTest, RoutinesStartedAfterAStopAllRunOn) {
  auto* r = Make("r")->AddComponent<Runner>();
  Step();
  r->StartCoroutine(r->Realtime());
  r->StopAllCoroutines();
  r->StartCoroutine(r->Realtime());  // after the stop: runs
  AdvanceRealTime(0.3f);
  // Exactly one mark: two would mean the first routine survived the stop, none that the stop also
  // caught the later one.
  EXPECT_EQ(r->seen, (std::vector<std::string>{"real"}));
  EXPECT_EQ(engine().coroutines().runningCount(), 0u);
}

}  // namespace
