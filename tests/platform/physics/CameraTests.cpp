// Camera: projection on the 1080 x 1920 portrait screen, and which camera is the main one.
#include <cmath>

#include <glm/geometric.hpp>

#include "EngineTest.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::EngineTest {};

TEST_F(CameraTest, ProjectsWorldPointsToPixels) {
  Camera* cam = Add<Camera>(Make("camera"));        // at the origin, looking along +z, fov 60
  const float t = std::tan(30.f * Mathf::Deg2Rad);  // half height at depth 1
  const float a = 1080.f / 1920.f;
  struct Case {
    Vector3 world;
    Vector3 screen;
  };
  const Case cases[] = {
      {{0, 0, 10}, {540, 960, 10}},                // the centre
      {{0, 10 * t, 10}, {540, 1920, 10}},          // top edge
      {{0, -10 * t, 10}, {540, 0, 10}},            // bottom edge
      {{10 * t * a, 0, 10}, {1080, 960, 10}},      // right edge (+x is right)
      {{-5 * t * a, 5 * t, 20}, {405, 1200, 20}},  // a quarter in from the left and top, deeper
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world.y);
    const Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.01f);
    EXPECT_NEAR(s.y, c.screen.y, 0.01f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
  }
  EXPECT_FLOAT_EQ(cam->aspect(), a);
}

TEST_F(CameraTest, ScreenToWorldInvertsTheProjectionForAnyPose) {
  GameObject* g = Make("camera", nullptr, {3, 7, -4});
  g->transform().SetEulerAngles({35, -20, 5});
  Camera* cam = Add<Camera>(g);
  cam->fieldOfView = 45.f;
  for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{2, 1, 5}, Vector3{-3, 4, 2}}) {
    const Vector3 s = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(s) - p), 0.f, 1e-3f);
    // The screen ray passes through the point, from the near plane.
    const Ray r = cam->ScreenPointToRay(Vector2{s.x, s.y});
    const Vector3 toPoint = p - r.origin;
    EXPECT_NEAR(glm::length(glm::cross(toPoint, r.direction)), 0.f, 1e-3f);
    EXPECT_GT(glm::dot(toPoint, r.direction), 0.f);
    EXPECT_NEAR(glm::dot(r.origin - g->transform().position(), g->transform().forward()), cam->nearClipPlane, 1e-4f);
  }
}

TEST_F(CameraTest, OrthographicCamerasCastParallelRays) {
  GameObject* g = Make("camera", nullptr, {0, 10, 0});
  g->transform().SetEulerAngles({90, 0, 0});  // looking down
  Camera* cam = Add<Camera>(g);
  cam->orthographic = true;
  cam->orthographicSize = 4.f;
  const Vector3 s = cam->WorldToScreenPoint({0, 0, 4});  // the top edge of the view
  EXPECT_NEAR(s.y, 1920.f, 0.01f);
  EXPECT_NEAR(s.z, 10.f, 1e-4f);
  const Ray r = cam->ScreenPointToRay(Vector2{540, 1920});
  EXPECT_NEAR(glm::length(r.direction - Vector3{0, -1, 0}), 0.f, 1e-5f);
  EXPECT_NEAR(r.origin.z, 4.f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* untagged = Make("untagged");
  Add<Camera>(untagged);
  GameObject* off = Make("off");
  off->SetTag(Camera::kMainCameraTag);
  Add<Camera>(off)->SetEnabled(false);
  GameObject* hidden = Make("hidden");
  hidden->SetTag(Camera::kMainCameraTag);
  Add<Camera>(hidden);
  hidden->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* real = Make("real");
  real->SetTag(Camera::kMainCameraTag);
  Camera* cam = Add<Camera>(real);
  EXPECT_EQ(Camera::main(), cam);
}

}  // namespace
