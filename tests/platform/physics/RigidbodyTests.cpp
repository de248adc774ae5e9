// Rigidbody: forces, gravity, sleep, constraints, and solid contacts with what they report.
#include <glm/geometric.hpp>

#include "EngineTest.h"
#include "PhysicsProbe.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;
using physicstest::ContactRecorder;
using physicstest::VelocityDriver;

void physicstest::VelocityDriver::FixedUpdate() { GetComponent<Rigidbody>()->SetVelocity(velocity); }

namespace {

class RigidbodyTest : public testsupport::EngineTest {
 protected:
  Rigidbody* Ball(Vector3 at, float mass = 1.f) {
    GameObject* g = Make("ball", nullptr, at);
    Add<SphereCollider>(g);
    auto* rb = Add<Rigidbody>(g);
    rb->mass = mass;
    return rb;
  }
};

TEST_F(RigidbodyTest, AnImpulseThrowsUpAndGravityBringsDown) {
  Rigidbody* rb = Ball({0, 0, 0});
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  rb->AddForce({0, 5, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().y, 5.f, 1e-4f);
  float top = 0.f;
  for (int i = 0; i < 90; ++i) {
    Step();
    top = std::max(top, rb->transform().position().y);
  }
  // v^2 / 2g = 1.27, give or take one step of the integration.
  EXPECT_NEAR(top, 25.f / (2.f * 9.81f), 0.1f);
  EXPECT_LT(rb->transform().position().y, 0.f);
  EXPECT_LT(rb->velocity().y, -4.f);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndStep) {
  struct Case {
    ForceMode mode;
    float expectedVelocity;  // after one 0.02 s step, for (0, 10, 0) on a body of mass 2
  };
  const Case cases[] = {
      {ForceMode::Impulse, 5.f},
      {ForceMode::VelocityChange, 10.f},
      {ForceMode::Force, 0.1f},
      {ForceMode::Acceleration, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody* rb = Ball({0, 0, 0}, 2.f);
    rb->useGravity = false;
    Step();  // the body joins the world and takes its configuration
    rb->AddForce({0, 10, 0}, c.mode);
    PhysicsWorld::Get().Simulate(0.02f);
    EXPECT_NEAR(rb->velocity().y, c.expectedVelocity, 1e-3f);
    Object::DestroyImmediate(&rb->gameObject());
  }
}

TEST_F(RigidbodyTest, ABallLandsOnTheFloorAndReportsOneCollisionFromBelow) {
  GameObject* floor = Make("floor", nullptr, {0, -0.5f, 0});
  Add<BoxCollider>(floor)->size = {10, 1, 10};
  auto* floorLog = Add<ContactRecorder>(floor);
  Rigidbody* rb = Ball({0, 3, 0});
  auto* ballLog = Add<ContactRecorder>(&rb->gameObject());

  AdvanceGameTime(3.f);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
  EXPECT_EQ(ballLog->Count("CollisionEnter"), 1);
  EXPECT_EQ(ballLog->Count("CollisionExit"), 0);
  EXPECT_EQ(floorLog->Count("CollisionEnter"), 1);
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  const Collision& hit = ballLog->collisions[0];
  EXPECT_EQ(hit.gameObject.get(), floor);
  EXPECT_FALSE(hit.rigidbody);
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.f, 1e-3f);  // from the floor towards the ball
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.f, 0.1f);    // taken in the step of impact, overlapping
  EXPECT_GT(hit.relativeVelocity.y, 3.f);               // the floor rises towards the falling ball, seen from it
  // The floor's view of the same contact: the ball and its body, normal downwards.
  ASSERT_EQ(floorLog->collisions.size(), 1u);
  EXPECT_EQ(floorLog->collisions[0].rigidbody.get(), rb);
  EXPECT_NEAR(floorLog->collisions[0].GetContact(0).normal.y, -1.f, 1e-3f);
}

TEST_F(RigidbodyTest, AWalkerDrivenIntoAWallStopsAndPassesOnceTheWallIsOff) {
  GameObject* wall = Make("wall", nullptr, {5, 1, 0});
  auto* wallBox = Add<BoxCollider>(wall);
  wallBox->size = {1, 4, 4};
  GameObject* walker = Make("walker", nullptr, {0, 1, 0});
  Add<CapsuleCollider>(walker);  // radius 0.5, height 2
  auto* rb = Add<Rigidbody>(walker);
  rb->useGravity = false;
  rb->constraints = RigidbodyConstraints::FreezeRotation;
  Add<VelocityDriver>(walker)->velocity = {3, 0, 0.5f};  // a glancing push, to tempt it to turn
  auto* log = Add<ContactRecorder>(walker);

  AdvanceGameTime(4.f);
  // Wall face at x = 4.5, capsule radius 0.5.
  EXPECT_NEAR(walker->transform().position().x, 4.f, 0.05f);
  EXPECT_EQ(log->Count("CollisionEnter"), 1);
  EXPECT_GT(log->Count("CollisionStay"), 10);
  // Kept upright: the frozen rotation never tilts the walker.
  EXPECT_NEAR(Angle(walker->transform().rotation(), Identity()), 0.f, 0.01f);

  wallBox->SetEnabled(false);
  AdvanceGameTime(2.f);
  EXPECT_GT(walker->transform().position().x, 8.f);
  EXPECT_EQ(log->Count("CollisionExit"), 0);  // the wall left the world: no exit for it
}

TEST_F(RigidbodyTest, SleepStopsTheBodyUntilWokenOrPushed) {
  Rigidbody* rb = Ball({0, 10, 0});
  Step();
  rb->SetVelocity({0, -3, 0});
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(rb->velocity(), Vector3(0, 0, 0));
  const float y = rb->transform().position().y;
  Step(30);
  EXPECT_EQ(rb->transform().position().y, y);
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  Step(30);
  EXPECT_LT(rb->transform().position().y, y - 0.5f);
  rb->Sleep();
  rb->SetVelocity({1, 0, 0});  // setting a velocity wakes it
  EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndReadsItsVelocity) {
  GameObject* g = Make("platform", nullptr, {0, 0, 0});
  Add<BoxCollider>(g)->size = {4, 0.2f, 4};
  auto* rb = Add<Rigidbody>(g);
  rb->isKinematic = true;
  PhysicsWorld& world = PhysicsWorld::Get();
  world.Simulate(0.02f);
  for (int i = 1; i <= 10; ++i) {
    g->transform().SetPosition({0, 0, 0.04f * static_cast<float>(i)});
    world.Simulate(0.02f);
  }
  EXPECT_NEAR(g->transform().position().z, 0.4f, 1e-6f);  // neither gravity nor the step moves it
  EXPECT_NEAR(g->transform().position().y, 0.f, 1e-6f);
  EXPECT_NEAR(rb->velocity().z, 2.f, 1e-3f);
  // A ray finds it where its transform is now.
  EXPECT_TRUE(Physics::Raycast({0, 5, 1.9f}, {0, -1, 0}, 10.f));
  EXPECT_FALSE(Physics::Raycast({0, 5, -1.9f}, {0, -1, 0}, 10.f));
}

TEST_F(RigidbodyTest, SwitchingToKinematicStopsTheSimulation) {
  Rigidbody* rb = Ball({0, 0, 0});
  Step(10);
  ASSERT_LT(rb->transform().position().y, 0.f);
  rb->isKinematic = true;
  Step();
  const float y = rb->transform().position().y;
  Step(30);
  EXPECT_EQ(rb->transform().position().y, y);
  rb->isKinematic = false;
  Step(30);
  EXPECT_LT(rb->transform().position().y, y - 0.5f);
}

TEST_F(RigidbodyTest, ATransformMovedByCodeTeleportsADynamicBody) {
  Rigidbody* rb = Ball({0, 0, 0});
  rb->useGravity = false;
  Step(5);
  rb->transform().SetPosition({7, 3, 1});
  Step(5);
  EXPECT_NEAR(glm::length(rb->transform().position() - Vector3(7, 3, 1)), 0.f, 1e-4f);
}

}  // namespace
