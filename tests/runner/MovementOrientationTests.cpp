// Orientations of the tap-to-move walk and the level camera's follow.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "RunnerTest.h"
#include "runner/BaseTypeController.h"
#include "runner/CameraController.h"
#include "runner/TapToMoveTypeController.h"

namespace {

using namespace engine;

class MovementOrientationTest : public runnertest::RunnerTest {};

TEST_F(MovementOrientationTest, TheTapToMoveWalkTakesItsForwardAlongItsOwnAxes) {
  // The world forward applied in the character's own frame: for a turned character that is its
  // forward turned once more.
  struct Case {
    float yaw;
    Vector3 moved;  // after one second at 2 units per second
  };
  for (Case c : {Case{0, {0, 0, 2}}, Case{45, {2, 0, 0}}, Case{90, {0, 0, -2}}, Case{180, {0, 0, 2}}}) {
    SCOPED_TRACE(c.yaw);
    GameObject* character = Make("character");
    AnimatorOn(character);
    character->transform().SetEulerAngles({0, c.yaw, 0});
    auto* walker = Add<TapToMoveTypeController>(character);
    walker->_playerSpeed = 2.f;
    walker->_finishLine = &Make("finish", nullptr, {0, 0, 1000})->transform();
    engine().SetPointer(true, {540, 960});
    Step(8, 0.125f);
    engine().SetPointer(false, {540, 960});
    Step(1, 0.125f);
    const Vector3 p = character->transform().position();
    EXPECT_NEAR(p.x, c.moved.x, 1e-3f);
    EXPECT_NEAR(p.y, c.moved.y, 1e-3f);
    EXPECT_NEAR(p.z, c.moved.z, 1e-3f);
    Object::DestroyImmediate(character);
  }
}

TEST_F(MovementOrientationTest, TheLevelCameraNeverTurnsWhileItFollows) {
  GameObject* player = Make("player", nullptr, {0, 0, 0});
  Add<BaseTypeController>(player);
  GameObject* cameraObject = Make("camera", nullptr, {0, 5, -8});
  const Quaternion tilt = Euler(Vector3{30, 10, 0});
  cameraObject->transform().SetRotation(tilt);
  auto* camera = Add<CameraController>(cameraObject);
  camera->SetCameraOffset({0, 5, -8});
  camera->_cameraFollowSpeed = 3.f;
  for (int frame = 0; frame < 60; ++frame) {
    // The player runs ahead, sideways and up a slope.
    player->transform().SetPosition({std::sin(frame * 0.2f) * 3.f, frame * 0.05f, frame * 0.5f});
    Step();
    const Quaternion q = cameraObject->transform().rotation();
    ASSERT_NEAR(std::abs(glm::dot(q, tilt)), 1.f, 1e-6f) << "frame " << frame;
  }
  EXPECT_GT(cameraObject->transform().position().z, 10.f) << "it did follow";
}

}  // namespace
