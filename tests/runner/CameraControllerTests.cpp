// CameraController: the follow rate, the character found when created and the finish view.
#include <glm/geometric.hpp>

#include "RunnerTest.h"
#include "common/GameEventHandler.h"
#include "runner/BaseTypeController.h"
#include "runner/CameraController.h"

namespace {

using namespace engine;

// Builds a character and a camera chasing it, steps frames by hand and compares where the camera
// ends up. CameraFollowing keeps the newest pair in the two pointers that At and the test bodies
// read, so the test that builds several pairs destroys the old one before the next. The finish
// tests raise the level finish event and then let game time run, because the swing to the pivot
// goes on after the camera has disabled itself.
class CameraControllerTest : public runnertest::RunnerTest {
 protected:
  // The player has to exist before the camera component is added, since the controller looks for a
  // BaseTypeController at that moment.
  CameraController* CameraFollowing(Vector3 playerAt, Vector3 offset, float speed) {
    player = Make("player", nullptr, playerAt);
    Add<BaseTypeController>(player);
    camera = Add<CameraController>(Make("camera"));
    camera->SetCameraOffset(offset);
    camera->_cameraFollowSpeed = speed;
    return camera;
  }
  Vector3 At() const { return camera->transform().position(); }

  GameObject* player = nullptr;
  CameraController* camera = nullptr;
};

TEST_F(CameraControllerTest, FindsTheCharacterWhenCreated) {
  Make("scenery");
  CameraFollowing({0, 0, 0}, {}, 1.f);
  EXPECT_EQ(camera->Player(), player);

  // No movement controller in the scene: the object the scene data names stays.
  Object::DestroyImmediate(player);
  GameObject* other = Make("other");
  GameObject* camObject = Make("camera2");
  // Inactive while the component is added, so SetPlayer can name the object before activation runs
  // the search.
  camObject->SetActive(false);
  auto* second = Add<CameraController>(camObject);
  second->SetPlayer(other);
  camObject->SetActive(true);
  EXPECT_EQ(second->Player(), other);
}

TEST_F(CameraControllerTest, ClosesThatFractionOfTheGapPerSecondAndNeverOvershoots) {
  struct Case {
    float speed, dt;
    float z1, z2;  // camera z after one and two frames, chasing z = 10
  } cases[] = {
      {1.f, 0.25f, 2.5f, 4.375f}, {2.f, 0.125f, 2.5f, 4.375f}, {10.f, 0.25f, 10.f, 10.f}, {0.f, 0.25f, 0.f, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " per second, frames of " << c.dt);
    // The target is player plus offset, (0, 4, 10), and the camera starts at the origin. With
    // speed x dt = 0.25, z goes to 10 x 0.25 = 2.5, then 2.5 + 7.5 x 0.25 = 4.375. For speed 10
    // the factor 2.5 is cut to 1, so z lands on 10.
    CameraFollowing({0, 2, 6}, {0, 2, 4}, c.speed);
    Step(1, c.dt);
    EXPECT_FLOAT_EQ(At().z, c.z1);
    EXPECT_FLOAT_EQ(At().y, 4.f * c.z1 / 10.f);
    Step(1, c.dt);
    EXPECT_FLOAT_EQ(At().z, c.z2);
    Object::DestroyImmediate(player);
    Object::DestroyImmediate(&camera->gameObject());
  }
}

TEST_F(CameraControllerTest, OnTheFinishItSwingsToThePivotAndStopsFollowing) {
  CameraFollowing({0, 0, 0}, {0, 3, -5}, 100.f);
  GameObject* pivot = Make("pivot", nullptr, {4, 6, 8});
  pivot->transform().SetEulerAngles({30, 200, 0});
  camera->_cameraFinishPivot = &pivot->transform();
  camera->transform().SetEulerAngles({10, 0, 0});
  Step();
  GameEventHandler::RaiseOnLevelFinish();
  EXPECT_FALSE(camera->enabled());
  // A camera that still followed would now head for z = 45 instead of the pivot.
  player->transform().SetPosition({0, 0, 50});
  AdvanceGameTime(1.1f);
  EXPECT_LT(glm::length(At() - Vector3{4, 6, 8}), 1e-3f);
  EXPECT_LT(Angle(camera->transform().rotation(), pivot->transform().rotation()), 0.01f);
}

TEST_F(CameraControllerTest, WithoutAPivotTheFinishChangesNothingAndADisabledCameraStillHearsIt) {
  CameraFollowing({0, 0, 0}, {0, 3, -5}, 100.f);
  Step();
  GameEventHandler::RaiseOnLevelFinish();
  EXPECT_TRUE(camera->enabled());
  player->transform().SetPosition({0, 0, 20});
  Step();
  EXPECT_LT(glm::length(At() - Vector3{0, 3, 15}), 1e-3f) << "still following";

  // Listening lasts from creation to destruction, not while enabled.
  GameObject* pivot = Make("pivot", nullptr, {4, 6, 8});
  camera->_cameraFinishPivot = &pivot->transform();
  camera->SetEnabled(false);
  GameEventHandler::RaiseOnLevelFinish();
  AdvanceGameTime(1.1f);
  EXPECT_LT(glm::length(At() - Vector3{4, 6, 8}), 1e-3f);
}

}  // namespace
