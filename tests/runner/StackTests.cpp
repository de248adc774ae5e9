// The ball line, the goals, the money stack with its walls, and the plus and minus signs.
#include <glm/geometric.hpp>

#include "RunnerTest.h"
#include "common/GameEventHandler.h"
#include "common/IRewardedAds.h"
#include "common/PickEventHandler.h"
#include "platform/ui/Text.h"
#include "runner/BaseTypeController.h"
#include "runner/FinishLevel.h"
#include "runner/GoalStackRemover.h"
#include "runner/PlusMinusCreator.h"
#include "runner/StackCollectable.h"
#include "runner/StackCollector.h"
#include "runner/StackRemover.h"
#include "runner/StackUpCollectable.h"
#include "runner/StackUpCollector.h"
#include "runner/WallObstacle.h"
#include "runner/WallTrigger.h"

namespace {

using namespace engine;
using runnertest::Heard;

// A kinematic body with a collider, at a place.
GameObject* Body(GameObject* go, Vector3 size, bool trigger) {
  // Kinematic and without gravity, so a body stays where a test puts it and moves only through its
  // transform.
  auto* rb = go->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  // Balls, goals, eaters and piles are triggers, which report touches without pushing; the
  // character's own box is solid.
  box->isTrigger = trigger;
  return go;
}

// A character with a ball line, driven forward by hand. Tests place balls and obstacles first,
// Step once to start them, then Run into them. BaseTypeController is added without a finish line
// or speed, since Run does the moving.
class BallLineTest : public runnertest::RunnerTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the controller that AnimatorOn hands to the character's
    // animator.
    RunnerTest::SetUp();
    character = Body(Make("character"), {0.6f, 1, 0.3f}, false);
    AnimatorOn(character);
    Add<BaseTypeController>(character);
    line = Add<StackCollector>(character);
  }
  StackCollectable* Ball(Vector3 at) {
    GameObject* go = Body(Make("ball", nullptr, at), {0.3f, 0.3f, 0.3f}, true);
    return Add<StackCollectable>(go);
  }
  // Moves the character forward by `dz` in small steps, one frame each.
  void Run(float dz, float step = 0.1f) {
    // The small tolerance absorbs rounding in the repeated sum. Without it, 0.1 added up to just
    // under dz would cause one step too many, and the positions worked out in the tests would be
    // off by 0.1.
    for (float done = 0.f; done < dz - 1e-4f; done += step) {
      character->transform().Translate({0, 0, step});
      // A frame after every small move lets a touch be noticed where it happens; one long move
      // could jump over a thin goal.
      Step();
    }
  }

  GameObject* character = nullptr;
  StackCollector* line = nullptr;
};

// The second ball is out of the character's reach: the character's box ends at x = -0.3 and the
// ball's begins at -0.65. It can only join through a touch by ball 0.
TEST_F(BallLineTest, TouchedBallsLineUpInFrontOnceEachAndLooseBallsTouchedByTheLineJoinToo) {
  Heard<Transform*> added(PickEventHandler::onAddToStack);
  StackCollectable* first = Ball({0.2f, 0.15f, 1.f});
  StackCollectable* second = Ball({-0.8f, 0.15f, 3.2f});  // out of the character's way: only the line meets it
  Step();
  // Brings the front of the character, 0.15 ahead of its centre, up to the first ball and short of
  // the second.
  Run(0.7f);
  ASSERT_EQ(line->StackCount(), 1);
  EXPECT_EQ(first->gameObject().layer(), StackCollectable::kBallLayer);
  const Quaternion before = first->transform().rotation();
  Step();
  EXPECT_LT(glm::length(first->transform().position() - (character->transform().position() + Vector3{0, 0.15f, 0.5f})),
            1e-4f)
      << "ball 0 half a unit ahead, at the line's height";
  EXPECT_NE(first->transform().rotation(), before) << "and it rolls";
  EXPECT_EQ(second->transform().position(), Vector3(-0.8f, 0.15f, 3.2f)) << "a loose ball is not moved";

  // Ball 0 is put on the loose ball by hand; the steps that follow let the touch be reported
  // before the line pulls it back.
  first->transform().SetPosition({-0.8f, 0.15f, 3.2f});  // the line swings into the loose ball
  Step(2);
  ASSERT_EQ(line->StackCount(), 2);
  EXPECT_EQ(line->Balls()[1].get(), &second->transform());
  Run(1.f);
  EXPECT_EQ(line->StackCount(), 2) << "touches among balls of the line add nobody twice";
  const Vector3 b0 = first->transform().position(), b1 = second->transform().position();
  // Balls sit 0.5 apart along z without lag, but x is followed gradually: after ten frames the
  // second ball has left -0.8 and has not yet reached the first.
  EXPECT_FLOAT_EQ(b1.z, b0.z + 0.5f);
  EXPECT_FLOAT_EQ(b1.y, 0.15f);
  EXPECT_GT(b1.x, -0.8f) << "the second ball swings after the first";
  EXPECT_LT(b1.x, b0.x - 1e-3f) << "and still lags behind it";
  // Two balls joined but the event came at least three times, so repeats do occur and the
  // collector has to drop them.
  EXPECT_GE(added.count(), 3);

  // Ball 0 takes its height from the character, 0.15 + 0.5 = 0.65, while the ball behind it in the
  // list stays at 0.15.
  character->transform().SetPosition(character->transform().position() + Vector3{0, 0.5f, 0});
  Step();
  EXPECT_FLOAT_EQ(first->transform().position().y, 0.65f) << "ball 0 follows the character up";
  EXPECT_FLOAT_EQ(second->transform().position().y, 0.15f) << "the others keep the line's world height";
}

// The balls are eaten one at a time, front first. Each one must leave the line, play effect 0 once
// and lose its collectable part, or the next touch would bring it back into the line.
TEST_F(BallLineTest, AnObstacleEatsEveryBallOfTheLineThatReachesIt) {
  MakeEffects();
  GameObject* eaterGo = Body(Make("eater", nullptr, {0, 0.15f, 3}), {2, 1, 0.2f}, true);
  Add<StackRemover>(eaterGo);
  std::vector<StackCollectable*> balls;
  for (int i = 0; i < 2; ++i) balls.push_back(Ball({0, 0.15f, 0.5f + 0.1f * static_cast<float>(i)}));
  Step();
  Run(0.3f);
  ASSERT_EQ(line->StackCount(), 2);
  // The character is now at z = 2, with balls at 2.5 and 3. The eater covers 2.9 to 3.1, so only
  // the second ball overlaps it.
  Run(1.7f);  // the front ball meets the eater, the other one not yet
  EXPECT_EQ(line->StackCount(), 1);
  EXPECT_EQ(effects[0]->playCount(), 1);
  // 0.2 above the 0.15 at which both the ball and the eater stand.
  EXPECT_NEAR(effects[0]->transform().position().y, 0.35f, 1e-5f);
  AdvanceGameTime(0.55f);
  int shrunk = 0;
  // The eaten ball is looked up by name among the scene roots, since the test does not assume
  // which of the two was in front. Finding it there also shows that it has no parent.
  for (GameObject* root : engine::detail::LoadedRoots())
    if (root->name() == "ball" && root->transform().localScale().x < 1e-4f && !root->GetComponent<StackCollectable>())
      ++shrunk;
  EXPECT_EQ(shrunk, 1) << "the eaten ball shrinks away in half a second and joins nothing again";
  // Carries the remaining ball from 2.5 to 3.5, right through the eater.
  Run(1.f);
  EXPECT_EQ(line->StackCount(), 0);
  EXPECT_EQ(effects[0]->playCount(), 2);
}

// The goal counts down once per ball and disappears at zero. With three balls against a power of
// two, exactly one must be left to show that the goal stops taking.
TEST_F(BallLineTest, AGoalOfPowerTwoTakesTwoBallsThenGoes) {
  // The indices matter below: 0 belongs to the plain remover, 1 to each ball scored and 2 to the
  // end of the goal.
  MakeEffects();
  GameObject* goalGo = Body(Make("goal", nullptr, {0, 0.15f, 5}), {2, 1, 0.2f}, true);
  auto* goal = Add<GoalStackRemover>(goalGo);
  goal->_goalPower = 2;
  goal->_goalText = Add<Text>(Make("label", &goalGo->transform()));
  for (int i = 0; i < 3; ++i) Ball({0, 0.15f, 0.5f + 0.1f * static_cast<float>(i)});
  Heard<> failed(GameEventHandler::onLevelFailed);
  Step();
  EXPECT_EQ(goal->_goalText->text(), "2");
  Run(0.4f);
  ASSERT_EQ(line->StackCount(), 3);
  // The character is at 3.5, so the balls are at 4, 4.5 and 5: only the front one is inside the
  // goal's 4.9 to 5.1.
  Run(3.1f);  // the front ball (z + 1.5) reaches the goal
  EXPECT_EQ(line->StackCount(), 2);
  EXPECT_EQ(goal->_goalText->text(), "1");
  // Another half unit is one ball spacing, which brings exactly the next ball to z = 5.
  Run(0.5f);
  EXPECT_EQ(line->StackCount(), 1) << "the goal took two";
  EXPECT_EQ(effects[1]->playCount(), 2) << "one score per ball";
  EXPECT_EQ(effects[2]->playCount(), 1) << "and the goal's end";
  EXPECT_EQ(effects[0]->playCount(), 0) << "a goal is no plain remover";
  EXPECT_EQ(GameObject::Find("goal"), nullptr) << "gone with its last ball";
  // Takes the last ball and then the character past z = 5; had the goal stayed, it would have
  // taken the ball.
  Run(2.f);
  EXPECT_EQ(line->StackCount(), 1) << "the goal is gone: the last ball passes";
  EXPECT_EQ(failed.count(), 0);
}

// The character overlaps the goal for several frames at the end of the run, yet the failure is
// raised once. No ball was paid, so the goal must remain.
TEST_F(BallLineTest, ReachingAGoalWithAnEmptyLineFailsTheLevel) {
  GameObject* goalGo = Body(Make("goal", nullptr, {0, 0, 2}), {2, 1, 0.2f}, true);
  Add<GoalStackRemover>(goalGo)->_goalPower = 1;
  Heard<> failed(GameEventHandler::onLevelFailed);
  Step();
  Run(2.f);
  EXPECT_EQ(failed.count(), 1);
  EXPECT_EQ(character->GetComponent<Animator>()->TriggerCount("Fail"), 1);
  EXPECT_NE(GameObject::Find("goal"), nullptr);
}

// In height the goal covers -0.6 to -0.2, the ball 0 to 0.3 and the character -0.5 to 0.5. Only
// the character touches it, and the one ball in its line is enough to prevent the failure.
TEST_F(BallLineTest, ACharacterThatStillHasBallsDoesNotFailAtAGoal) {
  // A low goal that the character's legs reach but the ball in front of it passes over.
  GameObject* goalGo = Body(Make("goal", nullptr, {0, -0.4f, 2}), {2, 0.4f, 0.2f}, true);
  Add<GoalStackRemover>(goalGo)->_goalPower = 3;
  Ball({0, 0.15f, 0.5f});
  Heard<> failed(GameEventHandler::onLevelFailed);
  Step();
  Run(2.f);
  EXPECT_EQ(line->StackCount(), 1);
  EXPECT_EQ(failed.count(), 0);
}

// Ball 0 runs half a unit ahead of the character, so it crosses the finish at z = 5 while the
// character is still at 4.5. The comparison is strict, and a ball that has crossed is handed over
// once and leaves the line.
TEST_F(BallLineTest, ABallBeyondTheFinishLeavesTheLineForTheFinishGoalsOnce) {
  GameObject* finishGo = Make("finish", nullptr, {0, 0, 5});
  auto* finish = Add<FinishLevel>(finishGo);
  // The goals are children placed 3 units ahead of the finish, so goal 0 lies at z = 8, where the
  // ball must end up.
  for (int i = 0; i < 8; ++i)
    finish->_finalSoccerGoals.emplace_back(
        &Make("goal", &finishGo->transform(), {static_cast<float>(i), 0, 3})->transform());
  StackCollectable* ball = Ball({0, 0.15f, 0.5f});
  Heard<Transform*> toGoal(PickEventHandler::onFinishLevel);
  Step();
  Run(0.3f);
  ASSERT_EQ(line->StackCount(), 1);
  Run(4.2f);  // ball 0 at z = 5.0: on the line, not beyond
  EXPECT_EQ(toGoal.count(), 0);
  Run(0.2f);
  EXPECT_TRUE(ball->InFinish());
  EXPECT_EQ(line->StackCount(), 0);
  ASSERT_EQ(toGoal.count(), 1);
  // The character itself crosses the line here; the ball already sent must not be announced again.
  Run(1.f);
  EXPECT_EQ(toGoal.count(), 1);
  AdvanceGameTime(1.1f);
  EXPECT_LT(glm::length(ball->transform().position() - Vector3{0, 0.13f, 8}), 1e-3f) << "sent into goal 0";
}

TEST_F(BallLineTest, AHandWritingOnABallShowsItsPicture) {
  StackCollectable* ball = Ball({3, 0, 3});
  GameObject* picture = Make("picture", &ball->transform());
  picture->SetActive(false);
  GameObject* frame = Make("frame", &ball->transform());
  frame->SetActive(false);
  StackCollectable* other = Ball({-3, 0, 3});
  GameObject* otherPicture = Make("picture", &other->transform());
  otherPicture->SetActive(false);
  // The event names one ball but goes out on a shared hub, so the other ball must compare the
  // transform and ignore it. No frame has run yet, so a ball has to listen from the moment it is
  // added.
  PickEventHandler::RaiseOnHandWrite(&ball->transform());
  EXPECT_TRUE(picture->activeSelf());
  EXPECT_TRUE(frame->activeSelf()) << "every child of the ball";
  EXPECT_FALSE(otherPicture->activeSelf());
}

// --- money ---

class FakeAds : public IRewardedAds {
 public:
  // Nothing is shown: the request is recorded and the reward kept, so a test decides when, or
  // whether, it is paid by calling reward(). A second request replaces the first reward.
  void ShowRewardVideo(const std::string& placement, std::function<void()> reward) override {
    placements.push_back(placement);
    this->reward = std::move(reward);
  }
  std::vector<std::string> placements;
  std::function<void()> reward;
};

// A character standing on a stack that starts with one bill, with a fake ad service and a record
// of the payments. Totals in the tests therefore begin at 1, not 0.
class MoneyTest : public runnertest::RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    IRewardedAds::Register(&ads);
    character = Body(Make("character"), {0.6f, 1, 0.3f}, false);
    // The two models must be made before the stack root: ModelHeight reads them as children 0 and
    // 1. The second is inactive, to show that hidden models are lifted as well.
    Make("model", &character->transform());
    Make("otherModel", &character->transform())->SetActive(false);
    GameObject* root = Make("stackRoot", &character->transform());
    Make("bill", &root->transform());
    stack = Add<StackUpCollector>(character);
    stack->_stackRoot = &root->transform();
    Step();
  }
  void TearDown() override {
    // The service was registered by address and is a member of this fixture, so it is taken out
    // before the fixture goes away.
    IRewardedAds::Unregister(&ads);
    RunnerTest::TearDown();
  }
  // A pile with the parts that collecting acts on: a money child, a quiet collect effect and an
  // aura. `bills` is both what joins the stack and what decides whether an ad is asked for.
  StackUpCollectable* Pile(float z, int bills) {
    GameObject* go = Body(Make("pile", nullptr, {0, 0, z}), {1, 1, 0.3f}, true);
    Make("money", &go->transform());
    auto* pile = Add<StackUpCollectable>(go);
    pile->_countToUpdate = bills;
    pile->_collectEffect = QuietEffect(&go->transform());
    GameObject* aura = Make("aura", &go->transform());
    pile->_aura = Add<ParticleSystem>(aura);
    return pile;
  }
  // Jumps straight to z instead of walking, so nothing in between is touched; the frames after it
  // let the touch be handled.
  void RunTo(float z) {
    character->transform().SetPosition({0, 0, z});
    Step(2);
  }
  float ModelHeight(int child = 0) const { return character->transform().GetChild(child)->localPosition().y; }

  FakeAds ads;
  GameObject* character = nullptr;
  StackUpCollector* stack = nullptr;
  Heard<ObjectType, float> picks{PickEventHandler::onPickObject};
};

// Bills lie 0.12 apart, so the fourth is at 3 * 0.12 = 0.36 and the models stand on top at 4 *
// 0.12 = 0.48. The bills are in place at once, while the models get a quarter of a second to rise.
TEST_F(MoneyTest, ThreeBillsStackAtTheirHeightsAndLiftTheCharacterAbove) {
  ASSERT_EQ(stack->TotalStackCount(), 1);
  stack->AddToStack(nullptr, 3);
  ASSERT_EQ(stack->Bills().size(), 4u);
  const float want[] = {0.f, 0.12f, 0.24f, 0.36f};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(stack->Bills()[static_cast<std::size_t>(i)]->localPosition().y, want[i], 1e-5f);
  EXPECT_EQ(stack->TotalStackCount(), 4);
  AdvanceGameTime(0.25f);
  EXPECT_NEAR(ModelHeight(0), 0.48f, 1e-5f);
  EXPECT_NEAR(ModelHeight(1), 0.48f, 1e-5f) << "the hidden model rises too";
  EXPECT_NEAR(character->transform().Find("stackRoot")->localPosition().y, 0.f, 1e-6f) << "the pile root stays";
}

// A bill is worth 0.05: one pays 0.05 immediately, three pay 0.15 through the reward. The stack
// grows regardless of payment, 1 + 1 + 3 + 2 = 7.
TEST_F(MoneyTest, APileOfOnePaysAtOnceAndAPileOfThreePaysOnlyForAWatchedAdButStacksEitherWay) {
  Pile(2, 1);
  Pile(4, 3);
  Step();
  RunTo(2);
  ASSERT_EQ(picks.count(), 1);
  EXPECT_EQ(picks.calls[0], std::make_tuple(ObjectType::Right, 0.05f));
  EXPECT_TRUE(ads.placements.empty());
  EXPECT_EQ(stack->TotalStackCount(), 2);

  RunTo(4);
  ASSERT_EQ(ads.placements.size(), 1u);
  EXPECT_EQ(ads.placements[0], "money_for_home");
  EXPECT_EQ(picks.count(), 1) << "nothing before the reward";
  EXPECT_EQ(stack->TotalStackCount(), 5) << "the bills come whatever the ad does";
  // At 3.5 the character's front is at 3.65, clear of the pile's near side at 3.85, so coming back
  // is a genuine second touch.
  RunTo(3.5f);
  RunTo(4);
  EXPECT_EQ(ads.placements.size(), 1u) << "a second touch of the same pile asks nothing again";
  EXPECT_EQ(stack->TotalStackCount(), 5);

  AdvanceGameTime(2.1f);
  EXPECT_EQ(GameObject::Find("pile"), nullptr);
  // The reward callback must carry what it needs by itself, because the pile that asked for the ad
  // no longer exists.
  ads.reward();  // the reward arrives after the pile is gone
  ASSERT_EQ(picks.count(), 2);
  EXPECT_EQ(std::get<0>(picks.calls[1]), ObjectType::Right);
  EXPECT_NEAR(std::get<1>(picks.calls[1]), 0.15f, 1e-6f);

  Pile(6, 2);  // two bills already ask for the ad
  Step();
  RunTo(6);
  ASSERT_EQ(ads.placements.size(), 2u);
  EXPECT_EQ(ads.placements[1], "money_for_home");
  EXPECT_EQ(picks.count(), 2);
  EXPECT_EQ(stack->TotalStackCount(), 7);
}

TEST_F(MoneyTest, APileShowsItsCollectionAndLosesItsMoneyAtOnce) {
  StackUpCollectable* pile = Pile(2, 1);
  // Pointers to the parts are taken before the touch, because collecting starts to take the pile
  // apart.
  GameObject* pileGo = &pile->gameObject();
  ParticleSystem* collect = pile->_collectEffect.get();
  GameObject* aura = &pile->_aura->gameObject();
  Step();
  RunTo(2);
  EXPECT_EQ(collect->playCount(), 1);
  EXPECT_FALSE(aura->activeSelf());
  EXPECT_EQ(pileGo->transform().Find("money"), nullptr);
  // Stops just short of the two seconds; the 0.15 s after it goes past them.
  AdvanceGameTime(1.9f);
  EXPECT_NE(GameObject::Find("pile"), nullptr) << "the pile itself stays two seconds";
  AdvanceGameTime(0.15f);
  EXPECT_EQ(GameObject::Find("pile"), nullptr);
}

// Adds walls to the money fixture, so stack, payments and character behave as above.
class WallTest : public MoneyTest {
 protected:
  // The power sits on the wall and the touch on its child, so the trigger has to reach its parent
  // to learn the price.
  WallTrigger* Wall(float z, int power) {
    GameObject* wall = Make("wall", nullptr, {0, 0, z});
    Add<WallObstacle>(wall)->_wallPower = power;
    GameObject* trigger = Body(Make("wallTrigger", &wall->transform()), {3, 1, 0.2f}, true);
    return Add<WallTrigger>(trigger);
  }
};

// A stack equal to the wall's power, 1 + 1 = 2, is not charged: no bill is lost and no payment is
// raised, and the wall sinks by one unit instead.
TEST_F(WallTest, AWallOfPowerTwoLetsAStackOfTwoPassAndSinks) {
  stack->AddToStack(nullptr, 1);
  WallTrigger* wall = Wall(3, 2);
  Step();
  RunTo(3);
  EXPECT_EQ(stack->TotalStackCount(), 2);
  EXPECT_EQ(picks.count(), 0);
  EXPECT_EQ(wall->GetComponent<Rigidbody>(), nullptr) << "no longer a physical body";
  AdvanceGameTime(0.25f);
  EXPECT_NEAR(wall->transform().position().y, -1.f, 1e-5f);
}

// Three bills exceed the power of two, so two are taken and 2 * 0.05 = 0.1 is deducted. The loss
// is still sent as Right, with a negative amount.
TEST_F(WallTest, AWallOfPowerTwoTakesTwoBillsFromAStackOfThreeOnce) {
  stack->AddToStack(nullptr, 2);
  // A copy, because the stack's own list is shortened by the wall and the lost bills have to be
  // examined afterwards.
  std::vector<Ref<Transform>> bills = stack->Bills();
  WallTrigger* wall = Wall(3, 2);
  Step();
  RunTo(3);
  EXPECT_EQ(stack->TotalStackCount(), 1);
  ASSERT_EQ(picks.count(), 1);
  EXPECT_EQ(std::get<0>(picks.calls[0]), ObjectType::Right);
  EXPECT_NEAR(std::get<1>(picks.calls[0]), -0.1f, 1e-6f);
  EXPECT_EQ(bills[0]->parent(), nullptr) << "the bottom bills stay at the wall";
  EXPECT_EQ(bills[1]->parent(), nullptr);
  EXPECT_EQ(stack->Bills().size(), 1u);
  AdvanceGameTime(0.45f);
  EXPECT_NEAR(bills[2]->localPosition().y, 0.f, 1e-6f) << "the rest settles";
  // One bill is left, so the models come down to 1 * 0.12.
  EXPECT_NEAR(ModelHeight(), 0.12f, 1e-5f);
  EXPECT_TRUE(wall->Used());

  // The stack is made large enough to pay again, 1 + 3 = 4, so only the wall's used state can
  // prevent a second charge.
  stack->AddToStack(nullptr, 3);
  RunTo(2.5f);
  RunTo(3);
  EXPECT_EQ(stack->TotalStackCount(), 4) << "a wall acts once";
  EXPECT_EQ(picks.count(), 1);
}

// Power 4 gives half height, and the width stays untouched. The scale is on the parent, which
// carries the WallObstacle; the wall stands at z = 30, out of the character's reach.
TEST_F(WallTest, AWallsHeightShowsItsPower) {
  WallTrigger* wall = Wall(30, 4);
  Step();
  EXPECT_FLOAT_EQ(wall->transform().parent()->localScale().y, 0.5f);
  EXPECT_FLOAT_EQ(wall->transform().parent()->localScale().x, 1.f);
}

// --- signs ---

TEST_F(MoneyTest, PlusAndMinusSignsFollowTheChosenSide) {
  // Turned by 90 degrees so that a sign which takes over the runner's rotation can be told from
  // one left unrotated.
  GameObject* runner = Make("runner");
  runner->transform().SetEulerAngles({0, 90, 0});
  Add<BaseTypeController>(runner);
  GameObject* plus = Template("plus", [](GameObject&) {});
  GameObject* minus = Template("minus", [](GameObject&) {});
  auto* creator = Add<PlusMinusCreator>(Make("signs"));
  creator->_plusObj = plus;
  creator->_minusObj = minus;
  Transform* at = &Make("pick", nullptr, {1, 2, 3})->transform();
  // A right pick gives a plus only when the right side was chosen; on the other side the two signs
  // swap.
  struct Case {
    bool rightSide;
    ObjectType pick;
    const char* sign;
  } cases[] = {{false, ObjectType::Right, "minus(Clone)"},
               {false, ObjectType::Wrong, "plus(Clone)"},
               {true, ObjectType::Right, "plus(Clone)"},
               {true, ObjectType::Wrong, "minus(Clone)"}};
  for (const Case& c : cases) {
    PickEventHandler::RaiseOnPickSide(c.rightSide);
    PickEventHandler::RaiseOnCreatePlusMinus(at, c.pick);
    GameObject* made = GameObject::Find(c.sign);
    ASSERT_NE(made, nullptr) << c.sign;
    EXPECT_EQ(made->transform().position(), Vector3(1, 2, 3));
    EXPECT_NEAR(made->transform().eulerAngles().y, 90.f, 1e-3f);
    // Removed at once because each sign name occurs in two cases, and Find could otherwise return
    // the earlier one.
    Object::DestroyImmediate(made);
  }
}

}  // namespace
