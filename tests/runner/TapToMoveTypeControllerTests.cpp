// TapToMoveTypeController: walking while held, progress ticks and the finish radius.
#include "RunnerTest.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "runner/TapToMoveTypeController.h"

namespace {

using namespace engine;
using runnertest::Heard;

// A character walking under a held pointer, with listeners for the finish and the progress ticks.
// The listeners live as long as the fixture, so tests with several walkers clear them in between.
class TapToMoveTypeControllerTest : public runnertest::RunnerTest {
 protected:
  TapToMoveTypeController* Walker(float speed, Vector3 finishAt) {
    character = Make("character");
    animator = AnimatorOn(character);
    walker = Add<TapToMoveTypeController>(character);
    walker->_playerSpeed = speed;
    walker->_finishLine = &Make("finish", nullptr, finishAt)->transform();
    return walker;
  }
  // Frames of an exact length, so that held time adds up without rounding.
  void Hold(int frames) {
    // The pointer state is set once and stays for the following frames. An eighth of a second is
    // exact in binary, so sums of it can be compared with a limit without error.
    engine().SetPointer(true, {540, 960});
    Step(frames, 0.125f);
  }
  void Let(int frames) {
    engine().SetPointer(false, {540, 960});
    Step(frames, 0.125f);
  }

  GameObject* character = nullptr;
  Animator* animator = nullptr;
  TapToMoveTypeController* walker = nullptr;
  Heard<> finished{GameEventHandler::onLevelFinished};
  Heard<ObjectType, float> ticks{PickEventHandler::onPickObject};
};

TEST_F(TapToMoveTypeControllerTest, WalksOnlyWhileHeldAndRunsOnlyThen) {
  Walker(2.f, {0, 0, 100});
  Let(1);
  EXPECT_FALSE(animator->GetBool("Run")) << "waits for the first touch";
  Hold(1);
  EXPECT_TRUE(animator->GetBool("Run"));
  Hold(7);
  EXPECT_FLOAT_EQ(character->transform().position().z, 2.f);  // 8 frames of 0.125 s at 2 per second
  Let(1);
  EXPECT_FALSE(animator->GetBool("Run"));
  Let(8);
  EXPECT_FLOAT_EQ(character->transform().position().z, 2.f);
}

// The limit is strict: four frames make exactly 0.5 and give nothing, the fifth makes 0.625 and
// ticks. The surplus 0.125 is dropped; if it were kept, the next four frames would already tick.
// Released frames neither add to the count nor reset it.
TEST_F(TapToMoveTypeControllerTest, ATickComesInTheFirstFrameBeyondTheHoldingTimeNotOnIt) {
  Walker(1.f, {0, 0, 100});
  walker->_timeToUpdate = 0.5f;
  Hold(4);  // exactly 0.5 s
  EXPECT_EQ(ticks.count(), 0);
  Hold(1);
  ASSERT_EQ(ticks.count(), 1);
  EXPECT_EQ(std::get<0>(ticks.calls[0]), ObjectType::Right);
  EXPECT_FLOAT_EQ(std::get<1>(ticks.calls[0]), 0.1f);
  Hold(4);  // the count starts again from 0
  EXPECT_EQ(ticks.count(), 1);
  Let(3);  // time not held does not count
  Hold(1);
  EXPECT_EQ(ticks.count(), 2);
}

TEST_F(TapToMoveTypeControllerTest, StopsWithinHalfAUnitOfTheFinishInAnyDirection) {
  struct Case {
    Vector3 finishAt;
    bool finishes;
  } cases[] = {{{0, 0, 0.49f}, true}, {{0.49f, 0, 0}, true},  {{0, -0.4f, -0.2f}, true},
               {{0, 0, 0.5f}, false}, {{-0.5f, 0, 0}, false}, {{0.3f, 0.3f, -0.3f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.finishAt.x << ", " << c.finishAt.y << ", " << c.finishAt.z);
    Walker(0.f, c.finishAt);
    Let(1);
    EXPECT_EQ(walker->IsFinished(), c.finishes);
    EXPECT_EQ(finished.count(), c.finishes ? 1 : 0);
    // Both the record and the character are removed, so the next case counts from zero with one
    // walker.
    finished.calls.clear();
    Object::DestroyImmediate(character);
  }
}

// Each frame covers 0.375, so twelve end at 4.5, exactly half a unit away and not yet inside; the
// thirteenth ends at 4.875, the upper bound checked here.
TEST_F(TapToMoveTypeControllerTest, WalkingIntoTheFinishStopsThereForGood) {
  Walker(3.f, {0, 0, 5});
  Hold(40);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(animator->GetBool("Run"));
  const float z = character->transform().position().z;
  EXPECT_GT(z, 4.5f);
  EXPECT_LE(z, 4.5f + 3.f * 0.125f);
  // The pointer is still held, so it is the finished state that keeps the character in place.
  Hold(20);
  EXPECT_FLOAT_EQ(character->transform().position().z, z);
  EXPECT_EQ(finished.count(), 1);
}

}  // namespace
