// JoystickTypeController: free walking through the physics engine, the stick's dead zone, the catches
// and the end of the level.
#include <glm/geometric.hpp>

#include "RunnerTest.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "platform/input/VariableJoystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "runner/CameraController.h"
#include "runner/JoystickTypeController.h"

namespace {

using namespace engine;
using runnertest::Heard;

// Fixture for the walking character. SetUp builds the floor and the stick, and each test calls
// Character when it needs one. The pointers below follow the character built last, so a test that
// builds several destroys each one before the next.
class JoystickTypeControllerTest : public runnertest::RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    // The box is 1 unit thick and centred at y = -0.5, which puts its top face at y = 0, the
    // ground the capsule stands on.
    Add<BoxCollider>(Make("floor", nullptr, {0, -0.5f, 0}))->size = {40, 1, 40};
    stick = Add<VariableJoystick>(Make("joystick"));
  }

  // A capsule character standing on the floor; _speed 250 makes a full stick 5 units per second.
  JoystickTypeController* Character(Vector3 at = {0, 1, 0}) {
    character = Make("character", nullptr, at);
    Add<CapsuleCollider>(character);
    body = Add<Rigidbody>(character);
    // Contacts with the floor and the wall cannot tip the capsule over, so the facing checked in
    // the tests comes from the controller.
    body->constraints = RigidbodyConstraints::FreezeRotation;
    animator = AnimatorOn(character);
    controller = Add<JoystickTypeController>(character);
    controller->_speed = 250.f;
    controller->_variableJoystick = stick;
    return controller;
  }
  Vector3 At() const { return character->transform().position(); }

  VariableJoystick* stick = nullptr;
  GameObject* character = nullptr;
  Rigidbody* body = nullptr;
  Animator* animator = nullptr;
  JoystickTypeController* controller = nullptr;
  // Listens from the fixture's construction, so a finish raised at any point of a test is counted.
  Heard<> finished{GameEventHandler::onLevelFinished};
};

TEST_F(JoystickTypeControllerTest, InputShorterThanATenthIsAStickAtRest) {
  // The dead zone is measured on the length of the input: (0.07, 0.07) is about 0.099 long and
  // rests, while (0.1, 0) lies exactly on the limit and already moves.
  struct Case {
    Vector2 axes;
    bool moves;
  } cases[] = {{{0, 0}, false},   {{0.09f, 0}, false}, {{0, -0.099f}, false}, {{0.07f, 0.07f}, false},
               {{0.1f, 0}, true}, {{0, -0.1f}, true},  {{0.6f, 0.8f}, true},  {{-1, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.axes.x << ", " << c.axes.y);
    Character();
    Step(3);  // settle on the floor
    // Taken after settling, so that the drop onto the floor is not counted as movement.
    const Vector3 start = At();
    stick->SetAxes(c.axes.x, c.axes.y);
    Step(30);
    const Vector3 moved = At() - start;
    EXPECT_EQ(animator->GetBool("Run"), c.moves);
    if (c.moves) {
      // For the stick at (0.6, 0.8) this gives (1.5, 0, 2), a length of 2.5.
      const Vector3 expected = Vector3{c.axes.x, 0, c.axes.y} * 5.f * 0.5f;  // (h, 0, v) * 250 * 0.02 for 0.5 s
      // The tolerance grows with the distance: 0.375 for a full stick, but only 0.0375 for the
      // weakest one that moves, which would otherwise pass while standing still.
      EXPECT_NEAR(moved.x, expected.x, 0.15f * glm::length(expected));
      EXPECT_NEAR(moved.z, expected.z, 0.15f * glm::length(expected));
      const Vector3 facing = Normalized(Vector3{c.axes.x, 0, c.axes.y});
      // A dot product above 0.999 allows an error of about 2.5 degrees.
      EXPECT_GT(glm::dot(character->transform().forward(), facing), 0.999f) << "faces the stick";
    } else {
      EXPECT_LT(glm::length(moved), 1e-3f);
      EXPECT_LT(glm::length(body->velocity()), 1e-3f) << "stopped";
    }
    // Left in place, this character would overlap the next one, which starts at the same spot, and
    // would go on reading the same stick.
    Object::DestroyImmediate(character);
  }
}

TEST_F(JoystickTypeControllerTest, TheHostDragsTheStickAndAWallStopsTheCharacter) {
  Add<BoxCollider>(Make("wall", nullptr, {0, 1, 6.5f}))->size = {40, 2, 1};  // its face at z = 6
  Character();
  Step(3);

  Press({540, 300});
  MovePointer({540, 450});  // a full handle range up: straight ahead
  EXPECT_FLOAT_EQ(stick->Vertical(), 1.f);
  Step(180);  // 3 s at 5 units per second would carry it to z = 15
  // The wall's face at z = 6 less the radius of 0.5 puts the centre at about 5.5; the two bounds
  // leave a little room for how the engine settles the contact.
  EXPECT_GT(At().z, 5.3f);
  EXPECT_LT(At().z, 5.6f) << "the capsule (radius 0.5) rests against the wall";
  EXPECT_TRUE(animator->GetBool("Run"));

  MovePointer({390, 300});  // now full left
  Step(30);
  // Half a second at 5 units per second is 2.5 units. Reaching -2 shows that the wall stops only
  // the motion into it and lets the character slide along its face.
  EXPECT_LT(At().x, -2.f);
  EXPECT_GT(glm::dot(character->transform().forward(), Vector3{-1, 0, 0}), 0.999f);

  Release();
  Step(5);
  // The five frames before this let the release take effect, so the check covers rest and not the
  // stopping itself.
  const Vector3 rest = At();
  Step(30);
  EXPECT_LT(glm::length(At() - rest), 1e-3f);
  EXPECT_FALSE(animator->GetBool("Run"));
}

TEST_F(JoystickTypeControllerTest, TheFourthCatchEndsTheLevelAndEveryCatchPlaysBothEffects) {
  GameObject* effects = Make("effects");
  auto* container = Add<Effects::EffectsContainer>(effects);
  ParticleSystem* burst = Add<ParticleSystem>(Make("burst", &effects->transform()));
  // Placed well away from the character, so that moving it there by mistake would show.
  ParticleSystem* ring = Add<ParticleSystem>(Make("ring", &effects->transform(), {7, 7, 7}));
  container->_effects = {burst, ring};
  Character({2, 1, 3});
  Step(3);
  // The counts are compared with this baseline because a particle system may already have played
  // when it woke.
  const int burstPlays = burst->playCount(), ringPlays = ring->playCount();

  for (int catches = 1; catches <= 3; ++catches) {
    PickEventHandler::RaiseOnPickEnemy();
    EXPECT_EQ(animator->TriggerCount("Smash"), catches);
    EXPECT_EQ(burst->playCount() - burstPlays, catches);
    EXPECT_EQ(ring->playCount() - ringPlays, catches);
    EXPECT_EQ(finished.count(), 0) << catches;
  }
  // The first effect is brought to one unit above the character before it plays.
  EXPECT_LT(glm::length(burst->transform().position() - (At() + Vector3{0, 1, 0})), 1e-4f);
  EXPECT_EQ(ring->transform().position(), Vector3(7, 7, 7)) << "the second effect plays where it stands";
  EXPECT_FALSE(controller->IsFinished());

  PickEventHandler::RaiseOnPickEnemy();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(controller->IsFinished()) << "it hears its own level finished";
  EXPECT_EQ(animator->TriggerCount("Win"), 1);
  // A fifth catch tells a check for exactly four from one for four or more, which would finish the
  // level again.
  PickEventHandler::RaiseOnPickEnemy();
  EXPECT_EQ(finished.count(), 1) << "only the fourth catch finishes";
}

TEST_F(JoystickTypeControllerTest, TheEndOfTheLevelStopsTheCharacterAndHidesTheStick) {
  struct Case {
    void (*raise)();
    const char* trigger;
    bool withCamera;
  } cases[] = {{&GameEventHandler::RaiseOnLevelFinish, "Win", true},
               {&GameEventHandler::RaiseOnLevelFailed, "Fail", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    // The end of the previous case has hidden the stick, and this test uses one stick for both
    // cases.
    stick->gameObject().SetActive(true);
    Character();
    CameraController* camera = nullptr;
    if (c.withCamera) {
      camera = Add<CameraController>(Make("camera"));
      camera->SetCameraOffset({0, 10, -10});
      controller->cameraController = camera;
    }
    Step(3);
    // The character has to be running before the end is raised, or the cleared Run flag below
    // would prove nothing.
    stick->SetAxes(0, 1);
    Step(10);

    c.raise();
    EXPECT_TRUE(controller->IsFinished());
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_EQ(animator->TriggerCount(c.trigger), 1);
    EXPECT_FALSE(stick->gameObject().activeSelf());
    // The camera offset and the turn take time to arrive, so the clock runs past their end before
    // they are read.
    AdvanceGameTime(1.1f);
    if (c.withCamera) {
      EXPECT_EQ(camera->CameraOffset(), Vector3(1, 6, -4));
      // Euler angles read back within 0 to 360, so -200 appears as -200 + 360 = 160.
      EXPECT_NEAR(character->transform().eulerAngles().y, 160.f, 0.01f) << "-200 degrees, the shortest way";
      Object::DestroyImmediate(&camera->gameObject());
    } else {
      EXPECT_NEAR(character->transform().eulerAngles().y, 0.f, 0.01f) << "no camera, no turn";
    }
    Object::DestroyImmediate(character);
  }
}

}  // namespace
