// The writing hand: a ball it touches is written on, with the hand's move and an effect at the hand.
#include "../MiniLevelsTest.h"
#include "common/PickEventHandler.h"
#include "levels/kiss/HandWriter.h"
#include "runner/StackCollectable.h"

namespace {

using namespace engine;
using minilevels::Heard;

class HandWriterTest : public minilevels::MiniLevelsTest {};

TEST_F(HandWriterTest, WritesOnEveryBallItTouchesAndNothingElse) {
  Effects(3);
  GameObject* arm = Make("Arm");
  Animator* armAnimator = AnimatorOn(arm);
  GameObject* handObject = Make("Hand", &arm->transform(), {0.5f, 2, 9});
  AnimatorOn(handObject);  // the hand's own animator is not the one that draws
  auto* hand = Add<HandWriter>(handObject);
  GameObject* ballObject = Make("Ball");
  Make("Drawing", &ballObject->transform())->SetActive(false);
  Add<StackCollectable>(ballObject);
  auto* ballCollider = Add<BoxCollider>(ballObject);
  Step();
  Heard<Transform*> written(PickEventHandler::onHandWrite);

  hand->OnTriggerEnter(*Box("Wall"));
  EXPECT_EQ(written.count(), 0);
  hand->OnTriggerEnter(*ballCollider);
  ASSERT_EQ(written.count(), 1);
  EXPECT_EQ(std::get<0>(written.calls[0]), &ballObject->transform());
  EXPECT_TRUE(ballObject->transform().GetChild(0)->gameObject().activeSelf()) << "the ball shows its drawing";
  EXPECT_EQ(armAnimator->TriggerCount("Draw"), 1);
  EXPECT_EQ(Plays(2), 1);
  EXPECT_EQ(Where(2), (Vector3{0.5f, 2, 9})) << "the effect plays at the hand";
}

}  // namespace
