// Ray casts and overlap queries, and the camera's screen ray through them.
#include <glm/geometric.hpp>

#include "EngineTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

// Each test starts from a fresh world in which the near box hides the far one from a ray along +z.
// A test changes what a query may see or where it starts, calls Physics, and compares the collider
// and distance reported with values worked out from the box faces. The body and camera tests add
// objects of their own, and the two boxes stay in the scene beside them.
class Queries : public testsupport::EngineTest {
 public:
  // Two unit boxes on the +z axis: "near" at z = 3 and "far" at z = 8.
  void SetUp() override {
    EngineTest::SetUp();
    nearBox = Add<BoxCollider>(Make("near", nullptr, {0, 0, 3}));
    farBox = Add<BoxCollider>(Make("far", nullptr, {0, 0, 8}));
  }
  // Public because the case lambdas reach the boxes through a Queries&, which C++ forbids for
  // protected members even inside a derived test.
  BoxCollider* nearBox = nullptr;
  BoxCollider* farBox = nullptr;
};

TEST_F(Queries, ARayHitsTheNearestColliderItMayHit) {
  struct Case {
    const char* name;
    std::function<void(Queries&)> arrange;
    int layerMask;
    QueryTriggerInteraction triggers;
    const char* expected;  // null: no hit
    // Measured to the front face: a unit box centred at z = 3 starts at 3 - 0.5 = 2.5. Not read
    // when no hit is expected.
    float distance;
  };
  const Case cases[] = {
      {"both there", [](Queries&) {}, Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "near", 2.5f},
      {"near disabled", [](Queries& q) { q.nearBox->SetEnabled(false); }, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "far", 7.5f},
      {"near deactivated", [](Queries& q) { q.nearBox->gameObject().SetActive(false); }, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "far", 7.5f},
      {"near on a masked-out layer", [](Queries& q) { q.nearBox->gameObject().SetLayer(5); }, ~(1 << 5),
       QueryTriggerInteraction::UseGlobal, "far", 7.5f},
      {"near on Ignore Raycast", [](Queries& q) { q.nearBox->gameObject().SetLayer(2); }, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "far", 7.5f},
      {"near is a trigger", [](Queries& q) { q.nearBox->isTrigger = true; }, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "near", 2.5f},
      {"near is a trigger, triggers ignored", [](Queries& q) { q.nearBox->isTrigger = true; },
       Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, "far", 7.5f},
      {"near is a trigger, global setting off",
       [](Queries& q) {
         q.nearBox->isTrigger = true;
         // The case passes UseGlobal, so this setting decides, not the argument as in the Ignore
         // case.
         Physics::SetQueriesHitTriggers(false);
       },
       Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "far", 7.5f},
      {"both moved away",
       [](Queries& q) {
         q.nearBox->transform().SetPosition({5, 0, 3});
         q.farBox->transform().SetPosition({5, 0, 8});
       },
       Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, nullptr, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already run SetUp once, so that world is torn down before each rebuild. The last
    // SetUp is paired with gtest's own TearDown.
    TearDown();
    SetUp();
    // No Step follows, so the ray has to see the change at once.
    c.arrange(*this);
    RaycastHit hit;
    const bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, c.layerMask, c.triggers);
    ASSERT_EQ(any, c.expected != nullptr);
    if (!any) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray leaves the origin along +z, so the hit's z equals its distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
  }
}

TEST_F(Queries, MaxDistanceAndRayOverloads) {
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.6f));
  RaycastHit hit;
  // Coming from behind, the ray meets the far box's back face at 8.5, and 20 - 8.5 = 11.5.
  // Distance counted in direction lengths would give 2.3.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 20}, {0, 0, -5}), hit));  // an unnormalised direction
  EXPECT_EQ(hit.collider.get(), farBox);
  EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
}

TEST_F(Queries, AHitOnABodysChildNamesTheBodysTransformAndScaleCounts) {
  GameObject* body = Make("body", nullptr, {0, 5, 0});
  // Without gravity the body stays at y = 5, level with the ray, through the Step.
  Add<Rigidbody>(body)->useGravity = false;
  GameObject* part = Make("part", &body->transform());
  part->transform().SetLocalScale({4, 4, 4});  // radius 0.5 becomes 2
  auto* sphere = Add<SphereCollider>(part);
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {-1, 0, 0}, hit));
  EXPECT_EQ(hit.collider.get(), sphere);
  EXPECT_EQ(hit.rigidbody.get(), body->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform.get(), &body->transform());
  // 10 - 2 = 8; an unscaled radius would give 9.5.
  EXPECT_NEAR(hit.distance, 8.f, 1e-3f);
}

TEST_F(Queries, OverlapSphereFindsWhatTouchesIt) {
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().name());
    // Sorted so that the comparison doesn't depend on the order in which the query returns
    // colliders.
    std::sort(out.begin(), out.end());
    return out;
  };
  // The centre is 2 away from both facing sides, 3.5 and 7.5, so radius 2.2 touches both boxes and
  // 1.5 neither.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5.5f}, 2.2f)), (std::vector<std::string>{"far", "near"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5.5f}, 1.5f)), std::vector<std::string>{});
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 2.4f}, 0.3f)), std::vector<std::string>{"near"});
}

TEST_F(Queries, TheScreenRayThroughAnObjectsProjectionHitsIt) {
  GameObject* camObj = Make("camera", nullptr, {2, 6, -10});
  camObj->SetTag(Camera::kMainCameraTag);
  camObj->transform().LookAt(Vector3{0, 0, 5});
  Add<Camera>(camObj);
  GameObject* target = Make("target", nullptr, {1.5f, 0.5f, 6});
  Add<SphereCollider>(target)->radius = 0.3f;

  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // The offsets are at most 0.25 long, inside the 0.3 radius, so each ray passes through the
  // sphere.
  for (const Vector3& offset : {Vector3{0, 0, 0}, Vector3{0.2f, 0.1f, 0}, Vector3{-0.15f, -0.2f, 0}}) {
    SCOPED_TRACE(offset.x);
    const Vector3 screen = cam->WorldToScreenPoint(target->transform().position() + offset);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(screen), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "target");
  }
  // A point beside it on screen misses.
  const Vector3 beside = cam->WorldToScreenPoint(target->transform().position() + Vector3{0.6f, 0, 0});
  RaycastHit hit;
  // The ray may still hit something else; only a hit on the target fails.
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(beside), hit) && hit.collider->gameObject().name() == "target");
}

}  // namespace
