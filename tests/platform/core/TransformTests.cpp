/*
 * Checks the engine's rotation conventions and angle helpers, then the transform hierarchy built
 * on them. The math tests establish that a yaw of +90 turns forward to the right and that z is
 * applied first, then x, then y. The fixture tests rely on those directions for their expected
 * world positions, which are compared within a small tolerance. They cover reparenting, cached
 * world poses, movement, aiming and lookups, and most of them change one hierarchy step by step,
 * so later expectations depend on earlier calls.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineTest.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EngineMath, EulerRoundTripsInTheEngineConventionAndReadsBackIn0To360) {
  // Input and output differ where an angle lies outside 0 to 360: -90 reads back as 270, -30 as
  // 330 and 450 as 90.
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 90, 0}},   {{30, 0, 0}, {30, 0, 0}},   {{0, 0, 45}, {0, 0, 45}},  {{10, 20, 30}, {10, 20, 30}},
      {{0, -90, 0}, {0, 270, 0}}, {{-30, 0, 0}, {330, 0, 0}}, {{0, 450, 0}, {0, 90, 0}}, {{45, 180, 10}, {45, 180, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    // The tolerance is 0.01 degrees, wider than the default, because the angles pass through a
    // rotation and back in float arithmetic.
    ExpectNear(EulerAngles(Euler(c.in)), c.out, 1e-2f);
  }
}

TEST(EngineMath, RotationsTurnTheAxesTheEngineWay) {
  // Yaw +90 turns forward to the right; pitch +90 turns forward down; z is applied first.
  ExpectNear(Euler(0, 90, 0) * Vec3::forward, Vec3::right);
  ExpectNear(Euler(90, 0, 0) * Vec3::forward, Vec3::down);
  ExpectNear(Euler(0, 0, 90) * Vec3::right, Vec3::up);
  // Two angles at once reveal the order. Pitch first takes forward to down, which yaw leaves
  // alone; yaw first would give right instead.
  ExpectNear(Euler(90, 90, 0) * Vec3::forward, Vec3::down);
  // Roll first takes right to up, and yaw then leaves it there. In the opposite order the result
  // would be back.
  ExpectNear(Euler(0, 90, 90) * Vec3::right, Vec3::up);
}

TEST(EngineMath, LerpClampsItsFactor) {
  EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.f);
  EXPECT_EQ(Mathf::Lerp(0, 10, -1.f), 0.f);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.f);
  // The difference takes the short way through 0, so going from 350 to 10 gives 20 and not -340.
  EXPECT_EQ(Mathf::DeltaAngle(350, 10), 20.f);
  // Negative input wraps upward into the range, where a plain fmod would return -1.
  EXPECT_EQ(Mathf::Repeat(-1, 360), 359.f);
}

using TransformTest = testsupport::EngineTest;

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOneAsAsked) {
  GameObject* parent = Make("p", nullptr, {10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* a = Make("a", nullptr, {10, 0, 5});
  GameObject* b = Make("b", nullptr, {1, 0, 0});

  // Keeping the world pose means new local values are worked out: under a parent scaled by 2, the
  // local scale must become 0.5 for the lossy scale to stay 1.
  a->transform().SetParent(&parent->transform(), true);
  ExpectNear(a->transform().position(), {10, 0, 5});
  ExpectNear(a->transform().eulerAngles(), {0, 0, 0});
  ExpectNear(a->transform().lossyScale(), {1, 1, 1});

  b->transform().SetParent(&parent->transform(), false);
  ExpectNear(b->transform().localPosition(), {1, 0, 0});
  // Local (1,0,0) under a parent turned 90 degrees and scaled 2 lies at 2 units toward -z.
  ExpectNear(b->transform().position(), {10, 0, -2});
  ExpectNear(b->transform().InverseTransformPoint(b->transform().position()), {0, 0, 0});

  // Without a second argument the world pose is kept, so b stays at (10, 0, -2) and does not fall
  // back to its local (1, 0, 0).
  b->transform().SetParent(nullptr);
  ExpectNear(b->transform().position(), {10, 0, -2});
  EXPECT_EQ(parent->transform().childCount(), 1);
}

// World poses are cached: every way a pose can change must reach the whole subtree below it, and
// only that subtree's versions move.
TEST_F(TransformTest, AChangeAboveReachesEveryWorldPoseBelowAndOnlyThoseVersionsMove) {
  GameObject* root = Make("root", nullptr, {1, 0, 0});
  GameObject* mid = Make("mid", &root->transform(), {0, 0, 2});
  GameObject* leaf = Make("leaf", &mid->transform(), {0, 3, 0});
  GameObject* other = Make("other", nullptr, {5, 5, 5});
  Transform& t = leaf->transform();
  ExpectNear(t.position(), {1, 3, 2});  // read once: every cache is filled
  const std::uint64_t otherVersion = other->transform().poseVersion();

  struct Change {
    const char* what;
    std::function<void()> apply;
    Vector3 leafAfter;
  };
  // The changes build on each other, so their order fixes the expected values. When root turns,
  // mid's local (0, 0, 4) points along +x from x = 2, putting leaf at (6, 3, 0). Scaling root by 2
  // then doubles the offsets to 8 and 6, giving (10, 6, 0).
  const std::vector<Change> changes = {
      {"root moved",
       [&] {
         root->transform().SetLocalPosition({2, 0, 0});
       },
       {2, 3, 2}},
      {"mid moved in world space",
       [&] {
         mid->transform().SetPosition({2, 0, 4});
       },
       {2, 3, 4}},
      {"root turned",
       [&] {
         root->transform().SetEulerAngles({0, 90, 0});
       },
       {6, 3, 0}},
      {"root scaled",
       [&] {
         root->transform().SetLocalScale({2, 2, 2});
       },
       {10, 6, 0}},
      {"mid taken out keeping its local pose", [&] { mid->transform().SetParent(nullptr, false); }, {0, 3, 4}},
      {"mid put under other keeping its world pose",
       [&] { mid->transform().SetParent(&other->transform()); },
       {0, 3, 4}},
      {"other moved",
       [&] {
         other->transform().Translate({1, 0, 0}, Space::World);
       },
       {1, 3, 4}},
  };
  for (const Change& c : changes) {
    const std::uint64_t before = t.poseVersion();
    c.apply();
    // The version must move even when the position does not, as when mid goes under other with its
    // world pose kept. Code that compares versions would otherwise miss the new parent.
    EXPECT_NE(t.poseVersion(), before) << c.what;
    ExpectNear(t.position(), c.leafAfter);
    EXPECT_EQ(t.lossyScale(), t.parent()->lossyScale() * t.localScale()) << c.what;
  }
  EXPECT_NE(other->transform().poseVersion(), otherVersion) << "other itself moved last";
  const std::uint64_t rootVersion = root->transform().poseVersion();
  t.SetLocalPosition({0, 0, 0});
  EXPECT_EQ(root->transform().poseVersion(), rootVersion) << "a change below never moves the version above";
}

TEST_F(TransformTest, TranslateMovesAlongOwnAxesUnlessToldWorld) {
  GameObject* go = Make("a");
  go->transform().SetEulerAngles({0, 90, 0});
  // After the yaw of 90 the object's own +z is world +x, so this moves it to (1, 0, 0). The same
  // vector in world space then adds 1 to z.
  go->transform().Translate({0, 0, 1});
  ExpectNear(go->transform().position(), {1, 0, 0});
  go->transform().Translate({0, 0, 1}, Space::World);
  ExpectNear(go->transform().position(), {1, 0, 1});
  ExpectNear(go->transform().forward(), Vec3::right);
  ExpectNear(go->transform().right(), Vec3::back);
}

TEST_F(TransformTest, LookAtTurnsForwardToThePoint) {
  GameObject* go = Make("a", nullptr, {1, 1, 1});
  go->transform().LookAt(Vector3{1, 1, 5});
  ExpectNear(go->transform().forward(), Vec3::forward);
  go->transform().LookAt(Vector3{-3, 1, 1});
  ExpectNear(go->transform().forward(), Vec3::left);
  // The direction is now parallel to world up, where a cross product of the two is zero and gives
  // no sideways axis.
  go->transform().LookAt(Vector3{1, 5, 1});  // straight up: still a valid rotation
  ExpectNear(go->transform().forward(), Vec3::up);
}

TEST_F(TransformTest, FindAndComponentLookupsFollowTheEngineRules) {
  struct Tag : Component {};
  GameObject* root = Make("root");
  GameObject* mid = Make("mid", &root->transform());
  GameObject* leaf = Make("leaf", &mid->transform());
  auto* onLeaf = leaf->AddComponent<Tag>();
  // This path is relative to root and leaves out its name, whereas GameObject::Find takes a bare
  // name or a path that begins at a root object.
  EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
  EXPECT_EQ(GameObject::Find("leaf"), leaf);
  EXPECT_EQ(GameObject::Find("root/mid/leaf"), leaf);
  EXPECT_EQ(root->GetComponentInChildren<Tag>(), onLeaf);
  EXPECT_EQ(leaf->GetComponentInParent<Transform>(), &leaf->transform()) << "self first";

  auto* onRoot = root->AddComponent<Tag>();
  EXPECT_EQ(root->GetComponentInChildren<Tag>(), onRoot) << "self first";
  onRoot->SetEnabled(false);
  EXPECT_EQ(root->GetComponent<Tag>(), onRoot) << "GetComponent sees disabled components";
  // With the component on root gone, later searches from root have to descend to the one on leaf.
  Object::DestroyImmediate(onRoot);

  GameObject* other = Make("other");
  auto* onOther = other->AddComponent<Tag>();
  onOther->SetEnabled(false);
  EXPECT_EQ(FindObjectOfType<Tag>(), onLeaf);
  EXPECT_EQ(FindObjectsOfType<Tag>(), (std::vector<Tag*>{onLeaf, onOther})) << "disabled components count";

  // Only mid is switched off. Its child leaf keeps its own active flag but is no longer active in
  // the hierarchy, and the checks below depend on that difference.
  mid->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Tag>(), onOther) << "objects that are not active are skipped";
  EXPECT_EQ(FindObjectsOfType<Tag>(true).size(), 2u);
  EXPECT_EQ(GameObject::Find("leaf"), nullptr) << "Find sees only active objects";
  EXPECT_EQ(root->GetComponentInChildren<Tag>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Tag>(true), onLeaf);
  EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform()) << "Transform.Find sees inactive children";
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());
}

TEST_F(TransformTest, ParentingUnderOwnChildIsRefused) {
  GameObject* a = Make("a");
  GameObject* b = Make("b", &a->transform());
  // Accepting this would make a and b each other's parent, and a walk up the parents would never
  // end. The call leaves a as a root and logs the refusal without throwing.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_TRUE(log().Contains("under its own child"));
}

}  // namespace
