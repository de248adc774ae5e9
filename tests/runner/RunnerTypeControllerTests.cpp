// RunnerTypeController: the run forward, the steering clamp and the finish line.
#include <glm/geometric.hpp>

#include "RunnerTest.h"
#include "common/GameEventHandler.h"
#include "platform/input/ManualTranslate.h"
#include "platform/tween/Tweens.h"
#include "runner/RunnerTypeController.h"

namespace {

using namespace engine;
using runnertest::Heard;

// Builds a running character and listens for the level's finish. Runner() replaces the pointers
// below on each call, so a test that builds several runners must destroy the old character itself.
class RunnerTypeControllerTest : public runnertest::RunnerTest {
 protected:
  // A character at `start` running towards a finish line at z = finishZ, steered by a ManualTranslate.
  RunnerTypeController* Runner(Vector3 start, float finishZ, float speed) {
    character = Make("character", nullptr, start);
    // The animator sits on a child, so these tests also cover a controller that has to find it
    // below its own object.
    animator = AnimatorOn(Make("model", &character->transform()));
    steer = Add<ManualTranslate>(character);
    runner = Add<RunnerTypeController>(character);
    runner->_playerSpeed = speed;
    // Only finishZ varies between tests; the line object stays at x = 0. _finishPos is left unset
    // here, and a test that wants the final walk sets it before stepping.
    runner->_finishLine = &Make("finish", nullptr, {0, 0, finishZ})->transform();
    return runner;
  }
  float Z() const { return character->transform().position().z; }
  float X() const { return character->transform().position().x; }

  GameObject* character = nullptr;
  Animator* animator = nullptr;
  ManualTranslate* steer = nullptr;
  RunnerTypeController* runner = nullptr;
  // Listens from the fixture's construction to its destruction, so calls add up over every runner
  // a test builds unless they are cleared.
  Heard<> finished{GameEventHandler::onLevelFinished};
};

// The finish is judged on the position before the frame's move, and strictly. Each frame moves 3 *
// 0.125 = 0.375: the first sees z = 5, not beyond, and ends at 5.375; the second sees 5.375,
// finishes and still moves to 5.75. Ten more frames change nothing.
TEST_F(RunnerTypeControllerTest, OnTheLineItRunsOnAndFinishesInTheFirstFrameBeyondStillMoving) {
  Runner({0, 0, 5}, 5.f, 3.f);
  Step(1, 0.125f);  // starts at z = 5, exactly on the line
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_FLOAT_EQ(Z(), 5.375f);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_FALSE(runner->IsFinished());

  Step(1, 0.125f);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(runner->IsFinished());
  EXPECT_FLOAT_EQ(Z(), 5.75f) << "the finishing frame still moves the character";

  Step(10, 0.125f);
  EXPECT_FLOAT_EQ(Z(), 5.75f);
  EXPECT_EQ(finished.count(), 1);
}

// Runner() sets no _finishPos, so there is no walk to wait for: Run and the steering are off as
// soon as the finish is heard, and two more seconds must not move the character.
TEST_F(RunnerTypeControllerTest, WithoutAFinishPositionItStopsAtOnceWithoutTheTrigger) {
  Runner({0, 0, 0}, 1.f, 6.f);
  ASSERT_TRUE(StepUntil([&] { return finished.count() > 0; }, 60));
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_EQ(animator->TriggerCount("Win"), 0);
  EXPECT_FALSE(steer->enabled());
  const Vector3 at = character->transform().position();
  AdvanceGameTime(2.f);
  EXPECT_EQ(character->transform().position(), at);
  EXPECT_EQ(finished.count(), 1);
}

// The fixture's controller has Win but no Dance. Both cases must walk and turn alike; they differ
// only in whether a trigger is fired.
TEST_F(RunnerTypeControllerTest, WalksToTheFinishPositionFiringTheConfiguredTriggerIfTheAnimatorHasIt) {
  struct Case {
    const char* trigger;
    int fired;
  } cases[] = {{"Win", 1}, {"Dance", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    Runner({0, 0, 0}, 1.f, 6.f);
    GameObject* spot = Make("finishPos", nullptr, {1.5f, 0, 8});
    spot->transform().SetEulerAngles({0, 90, 0});
    runner->_finishPos = &spot->transform();
    runner->_finishTriggerName = c.trigger;
    // Taken anew for each case, so that warnings logged earlier cannot upset the comparison.
    const int warningsBefore = log().Count(LogLevel::Warning);

    ASSERT_TRUE(StepUntil([&] { return runner->IsFinished(); }, 60));
    EXPECT_EQ(animator->TriggerCount(c.trigger), c.fired);
    EXPECT_EQ(log().Count(LogLevel::Warning), warningsBefore) << "an absent trigger is not sent";
    // IsFinished turns true and the trigger fires before the walk is over; this time lets the
    // character reach the spot and take its 90 degree turn.
    AdvanceGameTime(1.1f);
    EXPECT_LT(glm::length(character->transform().position() - Vector3{1.5f, 0, 8}), 1e-3f);
    EXPECT_NEAR(character->transform().eulerAngles().y, 90.f, 0.01f);
    EXPECT_EQ(finished.count(), 1);
    // The listener is shared by both cases, and a character left alive could still act in the next
    // one.
    finished.calls.clear();
    Object::DestroyImmediate(character);
  }
}

// The clamp must not remember the overshoot. 400 px ask for 4 units and stop at 2; 150 px back
// then give 2 - 1.5 = 0.5. Counting back from the unclamped 4 would give 2.5 and leave the
// character stuck at the edge.
TEST_F(RunnerTypeControllerTest, SteeredByDraggingWithinTheClampOverAWholeRun) {
  Runner({0, 0, 0}, 30.f, 10.f);
  steer->_sensitivity = 0.01f;  // a pixel is a centimetre
  Press({540, 960});
  for (int i = 1; i <= 10; ++i) MovePointer({540.f + 40.f * i, 960});  // 400 px right: 4 units, clamped
  EXPECT_FLOAT_EQ(X(), 2.f);
  for (int i = 1; i <= 3; ++i) MovePointer({940.f - 50.f * i, 960});  // 150 px back from the clamp
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
  Release();
  const float zReleased = Z();
  // Fifteen frames: one for the press, ten and three for the moves, one for the release.
  EXPECT_NEAR(zReleased, 10.f * 15 * kFrame, 1e-3f) << "running forward all along";

  ASSERT_TRUE(StepUntil([&] { return runner->IsFinished(); }, 600));
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
  EXPECT_GT(Z(), 30.f);
  // Two frames of travel are allowed: one that crosses the line and the finishing one, which still
  // moves.
  EXPECT_LT(Z(), 30.f + 2 * 10.f * kFrame);
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(RunnerTypeControllerTest, AfterTheFinishDraggingIsOffButTheClampStillHolds) {
  Runner({0, 0, 0}, 0.5f, 6.f);
  ASSERT_TRUE(StepUntil([&] { return runner->IsFinished(); }, 60));
  // Half the screen's worth of dragging after the finish must leave x at 0.
  Drag({540, 960}, {1040, 960}, 5);
  EXPECT_FLOAT_EQ(X(), 0.f);

  // Something else pushes the character off the track (a tween, a scene binding): it is put back.
  struct Case {
    // The track reaches from -2 to 2: pushes to 5 and -7 come back to the nearer edge, and 1.25 is
    // inside and stays as it is.
    float pushedTo, expected;
  } cases[] = {{5.f, 2.f}, {-7.f, -2.f}, {1.25f, 1.25f}};
  for (const Case& c : cases) {
    Vector3 p = character->transform().position();
    p.x = c.pushedTo;
    character->transform().SetPosition(p);
    Step();
    EXPECT_FLOAT_EQ(X(), c.expected) << c.pushedTo;
  }
}

TEST_F(RunnerTypeControllerTest, LevelFailedStopsTheRunAndTheSteering) {
  Runner({0, 0, 0}, 100.f, 6.f);
  Step(5);
  // The checks follow without a Step, so the controller has to react inside the event itself and
  // not in its next update.
  GameEventHandler::RaiseOnLevelFailed();
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_FALSE(steer->enabled());
  const float z = Z();
  Step(30);
  EXPECT_FLOAT_EQ(Z(), z);
  EXPECT_EQ(finished.count(), 0) << "failing is not finishing";
}

}  // namespace
