// Props: the umbrella's tilt limits, the trophy finish, the boss's entrance, the cheering bystanders and
// the state framework.
#include <glm/geometric.hpp>

#include "RunnerTest.h"
#include "common/GameEventHandler.h"
#include "platform/tween/TweenAnimation.h"
#include "runner/AnimatedObject.h"
#include "runner/BossController.h"
#include "runner/FinishSoccer.h"
#include "runner/StateMachine.h"
#include "runner/UmbrellaRotator.h"

namespace {

using namespace engine;

// A suite name for tests that need the engine; it adds no state to RunnerTest. The state machine
// test at the end uses plain TEST because its states need no scene.
class PropsTest : public runnertest::RunnerTest {};

// The tilt wraps at half a turn before it is clamped: 355 reads as -5 and 181 as -179, so both end
// at the lower limit 10, while 179 stays positive and ends at 40. Clamping the raw 0 to 360 value
// would send 355 to 40 instead.
TEST_F(PropsTest, TheUmbrellaIsHeldBetweenItsLimitsReadingItsTiltAsASignedAngle) {
  struct Case {
    float tilt, held;
  } cases[] = {{50.f, 40.f}, {-5.f, 10.f}, {355.f, 10.f}, {20.f, 20.f}, {-170.f, 10.f}, {181.f, 10.f}, {179.f, 40.f}};
  GameObject* go = Make("umbrella");
  auto* umbrella = Add<UmbrellaRotator>(go);
  umbrella->_minUmbrellaAngle = 10.f;
  umbrella->_maxUmbrellaAngle = 40.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    go->transform().SetEulerAngles({15.f, 30.f, c.tilt});
    Step();
    const Vector3 e = go->transform().eulerAngles();
    EXPECT_NEAR(e.z, c.held, 1e-3f);
    EXPECT_NEAR(glm::length(Vector3{e.x, e.y, 0.f}), 0.f, 1e-3f) << "x and y are reset";
  }
  // The same tilt given in both forms: -25 is inside the limits already, and 335 - 360 gives -25
  // too.
  EXPECT_FLOAT_EQ(UmbrellaRotator::ClampTilt(-25.f, -30.f, 30.f), -25.f);
  EXPECT_FLOAT_EQ(UmbrellaRotator::ClampTilt(335.f, -30.f, 30.f), -25.f);
}

// The two checks at 1.95 s and 2.05 s bracket the two-second delay. The extra second afterwards
// gives the growth and the half turn time to end.
TEST_F(PropsTest, TwoSecondsAfterTheWinTheTrophyGrowsAndTheCharacterTurnsAndCheers) {
  GameObject* trophy = Make("trophy");
  trophy->transform().SetLocalScale(Vec3::zero);
  GameObject* character = Make("character");
  Animator* animator = AnimatorOn(Make("model", &character->transform()));
  auto* finish = Add<FinishSoccer>(Make("finish"));
  finish->_trofey = &trophy->transform();
  finish->_mainCharacter = &character->transform();
  // Quiet effects keep playCount at 0 until the finish plays them, so the counts below measure
  // nothing else.
  finish->_particles = {QuietEffect(nullptr), QuietEffect(nullptr)};
  GameEventHandler::RaiseOnLevelFinish();
  AdvanceGameTime(1.95f);
  EXPECT_EQ(trophy->transform().localScale(), Vec3::zero);
  EXPECT_EQ(animator->TriggerCount("Win"), 0);
  EXPECT_EQ(finish->_particles[0]->playCount(), 0);
  AdvanceGameTime(0.1f);
  EXPECT_EQ(animator->TriggerCount("Win"), 1);
  EXPECT_EQ(finish->_particles[0]->playCount() + finish->_particles[1]->playCount(), 2);
  AdvanceGameTime(1.f);
  EXPECT_LT(glm::length(trophy->transform().localScale() - Vec3::one), 1e-4f);
  EXPECT_NEAR(character->transform().eulerAngles().y, 180.f, 0.01f);
}

TEST_F(PropsTest, BystandersCheerAndAnimatedPropsPlayOnlyWhenTheLevelIsWon) {
  GameObject* person = Make("person");
  Animator* animator = AnimatorOn(person);
  Add<AnimatedPerson>(person);
  GameObject* prop = Make("prop");
  auto* anim = Add<tween::TweenAnimation>(prop);
  // With autoplay on, the prop would move without any level event and the check after the failure
  // could not hold.
  anim->_autoPlay = false;
  anim->_endValue = {0, 3, 0};
  anim->_duration = 0.5f;
  Add<AnimatedObject>(prop);
  Step();
  // Failure comes first in the same scene: a listener that reacted to either result would already
  // have fired the trigger or moved the prop.
  GameEventHandler::RaiseOnLevelFailed();
  AdvanceGameTime(1.f);
  EXPECT_EQ(animator->TriggerCount("Win"), 0);
  EXPECT_EQ(prop->transform().position(), Vec3::zero);
  GameEventHandler::RaiseOnLevelFinish();
  AdvanceGameTime(1.f);
  EXPECT_EQ(animator->TriggerCount("Win"), 1);
  EXPECT_NE(prop->transform().position(), Vec3::zero);
}

TEST_F(PropsTest, TheBossWalksInForTwoSecondsAndThenLooks) {
  using P = AnimatorControllerParameterType;
  // The fixture's controller has no Look parameter, so it is added before the boss's animator is
  // put to use.
  controller_->_parameters.push_back({"Look", P::Trigger});
  GameObject* boss = Make("boss", nullptr, {5, 0, 10});
  Animator* animator = AnimatorOn(boss);
  Add<BossController>(boss);
  Step();
  EXPECT_TRUE(animator->GetBool("Run"));
  // One step plus 1.9 s falls just short of the two seconds; the next 0.2 s passes them, so Look
  // must not come early.
  AdvanceGameTime(1.9f);
  EXPECT_EQ(animator->TriggerCount("Look"), 0);
  AdvanceGameTime(0.2f);
  // The boss starts at (5, 0, 10), so this checks a walk along x and z together.
  EXPECT_LT(glm::length(boss->transform().position() - Vector3{0.6f, 0, 2}), 1e-4f);
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_EQ(animator->TriggerCount("Look"), 1);
}

TEST(StateMachineTest, ChangingStateExitsTheOldOneBeforeEnteringTheNew) {
  std::vector<std::string> calls;
  // Both states write into one shared list, which is what makes the order between them visible.
  struct Named : State {
    Named(std::string n, std::vector<std::string>& c) : State(nullptr, nullptr), name(std::move(n)), calls(c) {}
    void Enter() override { calls.push_back("enter " + name); }
    void Exit() override { calls.push_back("exit " + name); }
    std::string name;
    std::vector<std::string>& calls;
  };
  // Declared before the machine, so the states outlive the machine that is given their addresses.
  Named a("a", calls), b("b", calls);
  StateMachine machine;
  machine.Initialize(&a);
  EXPECT_EQ(machine.CurrentState(), &a);
  machine.ChangeState(&b);
  EXPECT_EQ(machine.CurrentState(), &b);
  // The whole list is compared: Initialize enters a without any exit before it, and b is entered
  // only after a has left.
  EXPECT_EQ(calls, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
}

}  // namespace
