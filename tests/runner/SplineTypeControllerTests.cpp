// SplineTypeController: the path follower's speed and the sideways drag offset within its bounds.
#include "RunnerTest.h"
#include "platform/input/MultiUpdate.h"
#include "platform/input/SplineFollower.h"
#include "platform/input/SplinePath.h"
#include "runner/SplineTypeController.h"

namespace {

using namespace engine;

// Drives a character along a straight 100-unit path and checks its forward speed and sideways drag
// offset. SetUp hands the path to the follower and puts follower, drag source and controller on
// one object. Each test steps a frame first, then lets time pass or moves the pointer, and reads
// the result back from the follower or the character.
class SplineTypeControllerTest : public runnertest::RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    auto* path = Add<SplinePath>(Make("path"));
    path->_type = SplineType::Linear;
    path->SetPoints({{0, 0, 0}, {0, 0, 100}});
    character = Make("character");
    follower = Add<SplineFollower>(character);
    follower->_spline = path;
    // The y of 0.3 is there to be lost: the drag test expects 0 after a move.
    follower->_offset = {0, 0.3f};
    Add<MultiUpdate>(character)->_multiplier = 0.01f;  // a pixel is a centimetre
    controller = Add<SplineTypeController>(character);
    controller->_minSplineXOffset = -1.5f;
    controller->_maxSplineXOffset = 1.5f;
    controller->_playerSpeed = 6.f;
  }

  GameObject* character = nullptr;
  SplineFollower* follower = nullptr;
  SplineTypeController* controller = nullptr;
};

TEST_F(SplineTypeControllerTest, FollowsThePathAtItsOwnSpeed) {
  Step();
  EXPECT_FLOAT_EQ(follower->followSpeed(), 6.f);
  AdvanceGameTime(2.f);
  EXPECT_NEAR(character->transform().position().z, 12.f, 0.15f);
}

TEST_F(SplineTypeControllerTest, DragsShiftTheOffsetAndStopAtTheBounds) {
  Step();
  Press({540, 960});
  struct Case {
    float toX;  // pointer x after the move
    float offset;
  } cases[] = {{640, 1.f}, {740, 1.5f}, {940, 1.5f}, {890, 1.f}, {390, -1.5f}, {490, -0.5f}};
  // The moves build on each other from x = 540: +100 px gives 1, another +100 would give 2 but
  // stops at 1.5. The overshoot is not remembered, so 50 px back from 940 gives 1 at once.
  for (const Case& c : cases) {
    MovePointer({c.toX, 900});  // the vertical part of the drag is dropped
    EXPECT_NEAR(follower->offset().x, c.offset, 1e-5f) << c.toX;
    EXPECT_EQ(follower->offset().y, 0.f);
  }
  Release();
  EXPECT_NEAR(character->transform().position().x, -0.5f, 1e-4f);
}

TEST_F(SplineTypeControllerTest, AReEnabledControllerStillShiftsOncePerDrag) {
  Step();
  controller->SetEnabled(false);
  // A drag handler attached twice by this off-on cycle would turn the 50 px drag into 1.0 instead
  // of 0.5.
  controller->SetEnabled(true);
  Press({540, 960});
  MovePointer({590, 960});
  EXPECT_NEAR(follower->offset().x, 0.5f, 1e-5f);
  Release();
  Object::Destroy(controller);
  Step();
  Press({540, 960});
  MovePointer({590, 960});  // the drag source outlives the controller: nothing shifts, nothing breaks
  EXPECT_NEAR(follower->offset().x, 0.5f, 1e-5f);
}

}  // namespace
