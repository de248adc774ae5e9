// Catch-up: school-mates that flee from 3.99 units on but not at 4, are caught once, and the fourth
// catch ends the level; the playground character's joystick steering.
#include "../MiniLevelsTest.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "levels/school/catchup/PlayerController.h"
#include "levels/school/catchup/SchoolMateAI.h"
#include "platform/input/VariableJoystick.h"
#include "platform/physics/Collision.h"
#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/NavMeshSurface.h"
#include "platform/physics/Rigidbody.h"
#include "runner/JoystickTypeController.h"

namespace {

using namespace engine;
using minilevels::Heard;

// Sets up one flat walkable ground, a joystick, a player and as many fleeing school-mates as a
// test asks for, then drives them frame by frame. Distances and timers are tested by stepping the
// game clock, while catches are made by calling OnCollisionEnter with hand-made collisions. What
// follows is read from the animators, the agents and the events heard on PickEventHandler and
// GameEventHandler. The steering fixture reuses the same joystick for a second character moved by
// its Rigidbody.
class CatchUpTest : public minilevels::MiniLevelsTest {
 protected:
  void SetUp() override {
    MiniLevelsTest::SetUp();
    Effects(2);
    GameObject* ground = Make("Ground");
    auto* surface = Add<NavMeshSurface>(ground);
    surface->rectangles = {NavMeshRect{{0, 0, 0}, {100, 100}}};
    joystick = Add<VariableJoystick>(Make("Joystick"));
    player = Make("Player");
    playerAnimator = AnimatorOn(player);
    Add<Rigidbody>(player)->useGravity = false;
    Add<BoxCollider>(player);
    auto* controller = Add<JoystickTypeController>(player);
    controller->_variableJoystick = joystick;
  }
  // The order of the children matters: Model is 0, Shadow 1 and CatchMe 2, and the tests fetch the
  // marker with GetChild(2). Animators are pushed in order of creation, so animators[i] belongs to
  // the i-th Mate made in the test.
  CatchUp::SchoolMateAI* Mate(Vector3 at) {
    GameObject* go = Make("Mate", nullptr, at);
    animators.push_back(AnimatorOn(go));
    Add<NavMeshAgent>(go);
    Make("Model", &go->transform());
    Make("Shadow", &go->transform());
    auto* marker = Add<ParticleSystem>(Make("CatchMe", &go->transform()));
    marker->_playOnAwake = false;
    // The marker starts switched off, so a test that later sees it active knows that it was turned
    // on during play.
    marker->gameObject().SetActive(false);
    auto* ai = Add<CatchUp::SchoolMateAI>(go);
    auto* stars = Add<ParticleSystem>(Make("Stars", &go->transform()));
    stars->_playOnAwake = false;
    ai->_starsStunned = stars;
    ai->wanderRadius = 3.f;
    ai->wanderTimer = 2.f;
    return ai;
  }
  // Fills in just the object and its transform, because the tests hand the collision straight to
  // OnCollisionEnter and no physics contact takes place.
  Collision TouchByPlayer() const {
    Collision c;
    c.gameObject = player;
    c.transform = &player->transform();
    return c;
  }

  VariableJoystick* joystick = nullptr;
  GameObject* player = nullptr;
  Animator* playerAnimator = nullptr;
  std::vector<Animator*> animators;
};

// The far school-mate is made first, so animators[0] is the one at 4.0 units and animators[1] the
// one at 3.99.
TEST_F(CatchUpTest, FleesFromJustUnderFourUnitsAndPicksItsFirstTargetAtOnce) {
  CatchUp::SchoolMateAI* far = Mate({4.f, 0, 0});
  CatchUp::SchoolMateAI* near = Mate({0, 0, 3.99f});
  auto* farAgent = far->GetComponent<NavMeshAgent>();
  auto* nearAgent = near->GetComponent<NavMeshAgent>();
  // With no speed the agent can still be given a path, but the distance stays at 3.99 for the
  // whole test.
  nearAgent->speed = 0.f;  // it stays near
  Step();
  EXPECT_FALSE(animators[0]->GetBool("Run")) << "4.0 units away is not near";
  EXPECT_FALSE(farAgent->hasPath());
  EXPECT_TRUE(animators[1]->GetBool("Run"));
  EXPECT_TRUE(nearAgent->hasPath()) << "the first target comes in the first near frame";
  EXPECT_LE(Distance(nearAgent->destination(), {0, 0, 3.99f}), 3.f + 1e-4f) << "within wanderRadius";

  const Vector3 first = nearAgent->destination();
  // With the one frame before it this stays under the wanderTimer of 2 seconds; the 0.2 seconds
  // added below pass it, and the destination must change.
  AdvanceGameTime(1.9f);
  EXPECT_EQ(nearAgent->destination(), first) << "the next target only after wanderTimer";
  AdvanceGameTime(0.2f);
  EXPECT_NE(nearAgent->destination(), first);
}

TEST_F(CatchUpTest, CaughtOnceOnlyAndTheFourthCatchFinishes) {
  std::vector<CatchUp::SchoolMateAI*> mates;
  // The four stand at x 10, 13, 16 and 19 with z 10. The nearest is about 14 units from the player
  // at the origin, so none of them flees during the test.
  for (int i = 0; i < 4; ++i) mates.push_back(Mate({10.f + 3.f * i, 0, 10}));
  Step();
  Heard<> caught(PickEventHandler::onPickEnemy);
  Heard<> finished(GameEventHandler::onLevelFinished);
  AdvanceGameTime(3.f);
  ParticleSystem* marker = mates[0]->transform().GetChild(2)->GetComponent<ParticleSystem>();
  // The Ref turns false once the component is destroyed, whereas the raw pointer in mates[0] must
  // not be used after that.
  Ref<CatchUp::SchoolMateAI> first(mates[0]);
  ParticleSystem* stars = mates[0]->_starsStunned.get();
  // The count is taken before the catch and compared as a difference, so earlier plays of the
  // stars do not matter.
  const int starsBefore = stars->playCount();

  Collision touch = TouchByPlayer();
  // The ball carries no player component, so this touch must leave the school-mate free to be
  // caught by the next one.
  Collision stranger;
  stranger.gameObject = Make("Ball");
  mates[0]->OnCollisionEnter(stranger);
  EXPECT_EQ(caught.count(), 0) << "only the player catches";
  mates[0]->OnCollisionEnter(touch);
  // Both touches come before the next Step, while the AI still exists, so the catch itself has to
  // block the second one.
  mates[0]->OnCollisionEnter(touch);
  EXPECT_EQ(caught.count(), 1) << "a caught school-mate cannot be caught again";
  EXPECT_EQ(animators[0]->TriggerCount("Excited"), 1);
  EXPECT_EQ(stars->playCount(), starsBefore + 1) << "stunned stars";
  EXPECT_FALSE(marker->gameObject().activeSelf()) << "the marker goes out";
  Step();
  EXPECT_FALSE(first) << "the AI leaves the caught school-mate";
  AdvanceGameTime(3.f);
  EXPECT_FALSE(marker->gameObject().activeSelf()) << "and it no longer blinks";

  // School-mates 1 and 2 bring the total to three, which leaves mates[3] as the fourth catch. The
  // index starts at 1 because the first AI is already gone.
  for (int i = 1; i < 3; ++i) mates[static_cast<std::size_t>(i)]->OnCollisionEnter(touch);
  EXPECT_EQ(finished.count(), 0) << "three catches do not end the level";
  mates[3]->OnCollisionEnter(touch);
  EXPECT_EQ(caught.count(), 4);
  EXPECT_EQ(finished.count(), 1) << "the fourth catch does";
}

TEST_F(CatchUpTest, MarkerBlinksForOneSecondAfterItsPause) {
  // About 28 units from the player, far out of fleeing range, so only the blinking is at work.
  CatchUp::SchoolMateAI* mate = Mate({20, 0, 20});
  GameObject* marker = &mate->transform().GetChild(2)->gameObject();
  Step();
  std::vector<int> blinks;  // frames of each finished blink
  int run = 0;
  // 540 frames are nine seconds at 60 frames a second. A blink is stored only when the marker goes
  // out again, so one cut off by the end of the loop is not measured.
  for (int i = 0; i < 60 * 9; ++i) {
    Step();
    if (marker->activeSelf()) {
      ++run;
    } else if (run > 0) {
      blinks.push_back(run);
      run = 0;
    }
  }
  ASSERT_GE(blinks.size(), 2u) << "the loop repeats";
  for (int frames : blinks) EXPECT_NEAR(frames, 60, 1) << "each blink lasts a second";
}

class CatchUpSteering : public CatchUpTest {
 protected:
  // Each call overwrites animator and body, so they describe the latest character made. Both
  // characters of the test below read the same joystick.
  CatchUp::PlayerController* Steerer() {
    GameObject* go = Make("Kid");
    animator = AnimatorOn(go);
    body = Add<Rigidbody>(go);
    body->useGravity = false;
    auto* c = Add<CatchUp::PlayerController>(go);
    c->_speed = 50.f;
    c->_variableJoystick = joystick;
    return c;
  }
  Animator* animator = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(CatchUpSteering, DeadZoneStandsStillAndTheStickMovesWithTheStep) {
  CatchUp::PlayerController* c = Steerer();
  // Just under the dead zone of 0.1, so this input must count as no input at all.
  joystick->SetAxes(0.099f, 0.f);
  Step(3);
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_LT(Magnitude(body->velocity()), 1e-4f) << "input shorter than 0.1 is a stick at rest";
  joystick->SetAxes(0.f, 0.f);
  Step(3);
  EXPECT_LT(Distance(c->transform().eulerAngles(), {0, 0, 1}), 1e-3f) << "upright with the 1 degree tilt at rest";

  joystick->SetAxes(0.6f, 0.8f);
  Step(3);
  EXPECT_TRUE(animator->GetBool("Run"));
  // The stick (0.6, 0.8) has length 1, so the speed is 50 times the fixed step. A step of 0.02 s,
  // for instance, would give a velocity of (0.6, 0, 0.8).
  EXPECT_LT(Distance(body->velocity(), Vector3{0.6f, 0, 0.8f} * (50.f * Time::fixedDeltaTime())), 1e-3f);
  EXPECT_LT(Distance(c->transform().forward(), {0.6f, 0, 0.8f}), 1e-3f) << "it faces the stick";

  GameEventHandler::RaiseOnLevelFinish();
  // The stick now points left, so a character that still steered would turn away from the
  // direction checked below.
  joystick->SetAxes(-1.f, 0.f);
  Step(3);
  EXPECT_TRUE(c->IsFinished());
  EXPECT_LT(Distance(c->transform().forward(), {0.6f, 0, 0.8f}), 1e-3f) << "no steering after the end";

  // A fresh character is needed, since the first one is already finished and could not show what a
  // failed level does.
  CatchUp::PlayerController* loser = Steerer();
  Step();
  GameEventHandler::RaiseOnLevelFailed();
  EXPECT_TRUE(loser->IsFinished()) << "a failed level ends the steering too";
}

}  // namespace
