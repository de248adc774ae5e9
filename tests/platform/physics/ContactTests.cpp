// Contact callbacks: who hears them, when, and what stops them.
#include "EngineTest.h"
#include "PhysicsProbe.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;
using physicstest::ContactRecorder;
using physicstest::Mover;

namespace {

class Contacts : public testsupport::EngineTest {
 protected:
  // A walker at z = 0 moving along +z at 3 units per second; a trigger box 1 deep at z = 5.
  struct Walk {
    GameObject* walker;
    GameObject* gate;
    ContactRecorder* walkerLog;
    ContactRecorder* gateLog;
  };
  Walk MakeWalk(bool walkerBody, bool walkerTrigger, bool gateBody) {
    Walk w;
    w.walker = Make("walker", nullptr, {0, 1, 0});
    Add<CapsuleCollider>(w.walker)->isTrigger = walkerTrigger;
    if (walkerBody) Add<Rigidbody>(w.walker)->isKinematic = true;
    Add<Mover>(w.walker)->velocity = {0, 0, 3};
    w.walkerLog = Add<ContactRecorder>(w.walker);
    w.gate = Make("gate", nullptr, {0, 1, 5});
    auto* box = Add<BoxCollider>(w.gate);
    box->size = {4, 4, 1};
    box->isTrigger = true;
    if (gateBody) Add<Rigidbody>(w.gate)->isKinematic = true;
    w.gateLog = Add<ContactRecorder>(w.gate);
    return w;
  }
};

TEST_F(Contacts, KinematicWalkerThroughTriggerEntersStaysAndExitsOnce) {
  Walk w = MakeWalk(true, false, false);
  AdvanceGameTime(4.f);  // from z = 0 to z = 12, well past the gate
  ASSERT_GT(w.walker->transform().position().z, 10.f);

  for (ContactRecorder* log : {w.walkerLog, w.gateLog}) {
    const std::string other = log == w.walkerLog ? "gate" : "walker";
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    // The capsule (1 wide) and gate (1 deep) overlap over 2 units of the walk: ~0.67 s of steps.
    EXPECT_GE(log->Count("TriggerStay"), 25);
    EXPECT_EQ(log->Count("CollisionEnter"), 0);
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.front(), "TriggerEnter " + other);
    EXPECT_EQ(log->events.back(), "TriggerExit " + other);
  }
}

TEST_F(Contacts, APairReportsOnlyWhenOneSideHasABody) {
  struct Case {
    const char* name;
    bool walkerBody, walkerTrigger, gateBody;
    bool reports;
  };
  const Case cases[] = {
      {"kinematic walker, static trigger", true, false, false, true},
      {"static walker, static trigger", false, false, false, false},
      {"static walker, trigger with a body", false, false, true, true},
      {"two triggers, no body", false, true, false, false},
      {"two triggers, one body", true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk w = MakeWalk(c.walkerBody, c.walkerTrigger, c.gateBody);
    AdvanceGameTime(4.f);
    EXPECT_EQ(w.walkerLog->Count("TriggerEnter"), c.reports ? 1 : 0);
    EXPECT_EQ(w.gateLog->Count("TriggerExit"), c.reports ? 1 : 0);
    Object::DestroyImmediate(w.walker);
    Object::DestroyImmediate(w.gate);
  }
}

TEST_F(Contacts, DisabledComponentsAndTheBodysObjectHearToo) {
  // A body whose collider sits on a child; a disabled recorder on the child.
  GameObject* body = Make("body", nullptr, {0, 1, 0});
  Add<Rigidbody>(body)->isKinematic = true;
  Add<Mover>(body)->velocity = {0, 0, 3};
  auto* bodyLog = Add<ContactRecorder>(body);
  GameObject* foot = Make("foot", &body->transform());
  Add<SphereCollider>(foot);
  auto* footLog = Add<ContactRecorder>(foot);
  footLog->SetEnabled(false);
  GameObject* gate = Make("gate", nullptr, {0, 1, 5});
  Add<BoxCollider>(gate)->isTrigger = true;

  AdvanceGameTime(3.f);
  EXPECT_EQ(bodyLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(footLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(footLog->Count("TriggerExit"), 1);
}

TEST_F(Contacts, DestroyedInACallbackHearsNothingMore) {
  Walk w = MakeWalk(true, false, false);
  Object::DestroyImmediate(w.walker);
  // A walker whose first component destroys its object on the first touch; a recorder after it.
  struct Breaker : Component {
    void OnTriggerEnter(Collider&) override { Object::Destroy(&gameObject()); }
  };
  GameObject* walker = Make("walker", nullptr, {0, 1, 0});
  Add<Breaker>(walker);
  Add<CapsuleCollider>(walker);
  Add<Rigidbody>(walker)->isKinematic = true;
  Add<Mover>(walker)->velocity = {0, 0, 3};
  int lateHeard = 0;
  Add<ContactRecorder>(walker)->onEvent = [&](const std::string&) { ++lateHeard; };
  const Ref<GameObject> alive = walker;

  ASSERT_TRUE(StepUntil([&] { return !alive; }, 600));
  Step(120);
  EXPECT_EQ(lateHeard, 0);
  // The gate hears at most the enter of that contact (when its side comes first), never more.
  EXPECT_LE(w.gateLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(w.gateLog->Count("TriggerStay"), 0);
  EXPECT_EQ(w.gateLog->Count("TriggerExit"), 0);
}

TEST_F(Contacts, LeavingTheWorldInsideATriggerGivesNoExit) {
  // Each way a collider can leave the world while it overlaps the gate.
  struct Case {
    const char* name;
    std::function<void(GameObject* walker)> leave;
  };
  const Case cases[] = {
      {"collider disabled", [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); }},
      {"object deactivated", [](GameObject* g) { g->SetActive(false); }},
      {"collider destroyed", [](GameObject* g) { Object::Destroy(g->GetComponent<Collider>()); }},
      {"collider destroyed at once", [](GameObject* g) { Object::DestroyImmediate(g->GetComponent<Collider>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk w = MakeWalk(true, false, false);
    ASSERT_TRUE(StepUntil([&] { return w.gateLog->Count("TriggerEnter") == 1; }, 600));
    Step(3);
    c.leave(w.walker);
    const std::size_t gateSeen = w.gateLog->events.size();
    AdvanceGameTime(4.f);
    EXPECT_EQ(w.gateLog->events.size(), gateSeen);
    EXPECT_EQ(w.gateLog->Count("TriggerExit"), 0);
    EXPECT_EQ(w.walkerLog->Count("TriggerExit"), 0);
    Object::DestroyImmediate(w.walker);
    Object::DestroyImmediate(w.gate);
  }
}

TEST_F(Contacts, ReEnabledInsideATriggerEntersAgain) {
  Walk w = MakeWalk(true, false, false);
  w.walker->GetComponent<Mover>()->velocity = {0, 0, 0};
  w.walker->transform().SetPosition({0, 1, 5});
  Step(3);
  ASSERT_EQ(w.gateLog->Count("TriggerEnter"), 1);
  w.walker->GetComponent<Collider>()->SetEnabled(false);
  Step(3);
  w.walker->GetComponent<Collider>()->SetEnabled(true);
  Step(3);
  EXPECT_EQ(w.gateLog->Count("TriggerEnter"), 2);
  EXPECT_EQ(w.gateLog->Count("TriggerExit"), 0);
  // Off and on again between two steps: still a new contact.
  w.walker->GetComponent<Collider>()->SetEnabled(false);
  w.walker->GetComponent<Collider>()->SetEnabled(true);
  Step(3);
  EXPECT_EQ(w.gateLog->Count("TriggerEnter"), 3);
  EXPECT_EQ(w.gateLog->Count("TriggerExit"), 0);
}

TEST_F(Contacts, ContactsHoldWhileManyOtherCollidersComeAndGo) {
  // Enough removals to close the holes they leave in the world's list, between the walker's steps.
  Walk w = MakeWalk(true, false, false);
  std::vector<GameObject*> far;
  for (int i = 0; i < 300; ++i) {
    GameObject* g = Make("far", nullptr, {100.f + static_cast<float>(i) * 3.f, 0, 0});
    Add<BoxCollider>(g);
    far.push_back(g);
  }
  ASSERT_TRUE(StepUntil([&] { return w.gateLog->Count("TriggerEnter") == 1; }, 600));
  for (std::size_t i = 0; i < far.size(); i += 3) Object::DestroyImmediate(far[i]);
  for (std::size_t i = 1; i < far.size(); i += 3) far[i]->SetActive(false);
  ASSERT_TRUE(StepUntil([&] { return w.gateLog->Count("TriggerExit") == 1; }, 600));
  EXPECT_EQ(w.gateLog->Count("TriggerEnter"), 1);
  EXPECT_GT(w.gateLog->Count("TriggerStay"), 0);
  for (std::size_t i = 1; i < far.size(); i += 3) far[i]->SetActive(true);
  // The walker comes back through the gate: the world still knows every collider.
  w.walker->transform().SetPosition({0, 1, 0});
  ASSERT_TRUE(StepUntil([&] { return w.gateLog->Count("TriggerEnter") == 2; }, 600));
}

TEST_F(Contacts, IgnoredLayersNeitherTouchNorReport) {
  for (bool ignore : {true, false}) {
    SCOPED_TRACE(ignore ? "ignored" : "colliding");
    Physics::IgnoreLayerCollision(8, 9, ignore);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), ignore);
    Walk w = MakeWalk(true, false, false);
    w.walker->SetLayer(8);
    w.gate->SetLayer(9);
    // A dynamic ball over a floor on the same pair of layers falls through when ignored.
    GameObject* floor = Make("floor", nullptr, {20, 0, 0});
    Add<BoxCollider>(floor)->size = {4, 1, 4};
    floor->SetLayer(9);
    GameObject* ball = Make("ball", nullptr, {20, 2, 0});
    Add<SphereCollider>(ball);
    Add<Rigidbody>(ball);
    ball->SetLayer(8);

    AdvanceGameTime(4.f);
    EXPECT_EQ(w.gateLog->Count("TriggerEnter"), ignore ? 0 : 1);
    if (ignore)
      EXPECT_LT(ball->transform().position().y, -5.f);
    else
      EXPECT_NEAR(ball->transform().position().y, 1.f, 0.05f);
    for (GameObject* g : {w.walker, w.gate, floor, ball}) Object::DestroyImmediate(g);
  }
}

TEST_F(Contacts, ChangingALayerAtRunTimeEndsTheContact) {
  Physics::IgnoreLayerCollision(8, 15, true);
  Walk w = MakeWalk(true, false, false);
  w.walker->GetComponent<Mover>()->velocity = {0, 0, 0};
  w.walker->transform().SetPosition({0, 1, 5});
  w.gate->SetLayer(8);
  Step(3);
  ASSERT_EQ(w.gateLog->Count("TriggerEnter"), 1);
  w.walker->SetLayer(15);  // as a picked-up ball is moved to its own layer
  Step(3);
  EXPECT_EQ(w.gateLog->Count("TriggerExit"), 1);
  const std::size_t seen = w.gateLog->events.size();
  Step(10);
  EXPECT_EQ(w.gateLog->events.size(), seen);
}

}  // namespace

// A trigger pair touches when the shapes are at most the touch distance (0.01) apart, corners and
// caps included, whatever the shapes; a capsule lying across the box touches by its middle.
TEST_F(Contacts, ATriggerTouchesWithinTheTouchDistanceAndNotBeyond) {
  struct Case {
    const char* shape;
    float gap;
    bool touches;
  };
  const Case cases[] = {{"sphere", 0.005f, true},  {"sphere", 0.05f, false},  {"sphere", -0.2f, true},
                        {"capsule", 0.005f, true}, {"capsule", 0.05f, false}, {"across", 0.005f, true},
                        {"across", 0.05f, false},  {"box", 0.005f, true},     {"box", 0.05f, false},
                        {"box", -1.f, true}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.gap));
    const float x = 100.f * static_cast<float>(++i);
    GameObject* gate = Make("gate", nullptr, {x, 0, 0});
    auto* box = Add<BoxCollider>(gate);
    box->size = {2, 2, 2};
    box->isTrigger = true;
    auto* gateLog = Add<ContactRecorder>(gate);
    const std::string shape = c.shape;
    // The probe sits beside the gate's +x face (above its top for "across"), 0.5 from its centre to
    // that side.
    const Vector3 at = shape == "across" ? Vector3{x, 1.5f + c.gap, 0} : Vector3{x + 1.5f + c.gap, 0, 0};
    GameObject* probe = Make("probe", nullptr, at);
    if (shape == "sphere") {
      Add<SphereCollider>(probe)->radius = 0.5f;
    } else if (shape == "capsule" || shape == "across") {
      auto* cap = Add<CapsuleCollider>(probe);
      cap->radius = 0.5f;
      cap->height = shape == "across" ? 8.f : 3.f;
      cap->direction = shape == "across" ? 0 : 1;
    } else {
      Add<BoxCollider>(probe)->size = {1, 1, 1};
    }
    Add<Rigidbody>(probe)->isKinematic = true;
    AdvanceGameTime(0.1f);
    EXPECT_EQ(gateLog->Count("TriggerEnter"), c.touches ? 1 : 0);
    EXPECT_EQ(gateLog->Count("TriggerStay") > 0, c.touches);
  }
}
