// The cyber runner's pick-ups: the first arch chooses the side, later pick-ups send their own amounts.
#include <tuple>

#include "../MiniLevelsTest.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "common/VibrationManager.h"
#include "levels/school/cyber/Collectable.h"
#include "platform/render/Haptics.h"
#include "runner/BaseTypeController.h"

namespace {

using namespace engine;
using minilevels::Heard;
using Pick = std::tuple<ObjectType, float>;

// Checks how the cyber runner's pick-ups turn a touch into events, effects, signs and pulses. Each
// test builds pick-ups with chosen flags, steps once, then starts listening and calls
// OnTriggerEnter with a collider. The first arch touched settles the side and overwrites its own
// _isRight before its amount is sent, while other pick-ups send the amount of the flag they were
// made with. That choice is shared between the arches, so the order of the touches matters.
class CyberRunnerTest : public minilevels::MiniLevelsTest {
 protected:
  void SetUp() override {
    MiniLevelsTest::SetUp();
    Effects(2);
    Add<VibrationManager>(Make("Vibration"));
    GameObject* runner = Make("Runner");
    Add<BaseTypeController>(runner);
    runnerCollider = Add<BoxCollider>(runner);
  }
  // The flags are written before the first Step. For both object types a true _isRight sends 0.01
  // and a false one 0.05.
  NerdCyberRunner::Collectable* PickUp(ObjectType type, bool arch, bool initArch, bool isRight, Vector3 at = {}) {
    auto* c = Add<NerdCyberRunner::Collectable>(Make("PickUp", nullptr, at));
    c->objectType = type;
    c->_isArch = arch;
    c->_isInitArch = initArch;
    c->_isRight = isRight;
    return c;
  }
  BoxCollider* runnerCollider = nullptr;
};

TEST_F(CyberRunnerTest, FirstArchChoosesTheSideAndLaterPickUpsSendTheirOwnAmounts) {
  // Both first arches are made with _isRight false, so an amount of 0.01 can come only from the
  // arch having changed its own flag.
  NerdCyberRunner::Collectable* rightArch = PickUp(ObjectType::Right, true, true, false, {-1, 0, 5});
  NerdCyberRunner::Collectable* wrongArch = PickUp(ObjectType::Wrong, true, true, false, {1, 0, 5});
  NerdCyberRunner::Collectable* ownRight = PickUp(ObjectType::Right, false, false, true);
  NerdCyberRunner::Collectable* ownOther = PickUp(ObjectType::Right, false, false, false);
  NerdCyberRunner::Collectable* wrongOwn = PickUp(ObjectType::Wrong, false, false, true);
  NerdCyberRunner::Collectable* wrongOther = PickUp(ObjectType::Wrong, false, false, false, {2, 0, 9});
  Step();
  Heard<bool> slider(GameEventHandler::onShowSlider);
  Heard<bool> side(PickEventHandler::onChooseSide);
  Heard<ObjectType, float> picks(PickEventHandler::onPickObject);
  Heard<Transform*, ObjectType> signs(PickEventHandler::onCreatePlusMinus);
  // Pulses are counted as a difference from here, so those of earlier tests do not disturb the
  // check.
  const int pulses = Haptics::Total();

  rightArch->OnTriggerEnter(*runnerCollider);
  ASSERT_EQ(slider.calls, (std::vector<std::tuple<bool>>{{true}})) << "a right first arch shows the right-side bar";
  EXPECT_EQ(side.calls, (std::vector<std::tuple<bool>>{{true}}));
  // Made with false, this arch would have sent 0.05; the 0.01 shows that the side is chosen before
  // the amount is read.
  EXPECT_EQ(picks.calls, (std::vector<Pick>{{ObjectType::Right, 0.01f}}));
  EXPECT_EQ(Plays(0), 1);
  EXPECT_EQ(signs.calls,
            (std::vector<std::tuple<Transform*, ObjectType>>{{&rightArch->transform(), ObjectType::Right}}));

  // The wrong arch has not been touched before, so what stops it is the choice made by the other
  // arch and not a mark of its own.
  wrongArch->OnTriggerEnter(*runnerCollider);
  rightArch->OnTriggerEnter(*runnerCollider);
  EXPECT_EQ(slider.count(), 1) << "once one first arch has chosen, neither the other nor it again counts";
  EXPECT_EQ(picks.count(), 1);

  // The order right, right, wrong, wrong with _isRight alternating between true and false gives
  // 0.01, 0.05, 0.01, 0.05 after the arch's own entry.
  for (NerdCyberRunner::Collectable* c : {ownRight, ownOther, wrongOwn, wrongOther}) c->OnTriggerEnter(*runnerCollider);
  EXPECT_EQ(picks.calls, (std::vector<Pick>{{ObjectType::Right, 0.01f},
                                            {ObjectType::Right, 0.01f},
                                            {ObjectType::Right, 0.05f},
                                            {ObjectType::Wrong, 0.01f},
                                            {ObjectType::Wrong, 0.05f}}))
      << "each pick-up's own _isRight picks the amount, not the arch's choice";
  EXPECT_EQ(slider.count(), 1) << "only a first arch chooses the side";
  EXPECT_EQ(Plays(1), 2);
  // The last of the two wrong picks was made at (2, 0, 9), the other at the origin, so the place
  // tells which pick-up played the effect last.
  EXPECT_EQ(Where(1), (Vector3{2, 0, 9})) << "a wrong pick-up's effect plays at it";
  ASSERT_EQ(signs.count(), 5) << "every pick drops a sign";
  // One arch and four plain pick-ups make five; the two refused touches add neither a sign nor a
  // pulse.
  EXPECT_EQ(Haptics::Total(), pulses + 5) << "and pulses once";
  EXPECT_EQ(signs.calls[3], std::make_tuple(&wrongOwn->transform(), ObjectType::Wrong)) << "a minus for a wrong one";
  EXPECT_EQ(signs.calls[4], std::make_tuple(&wrongOther->transform(), ObjectType::Wrong));
  EXPECT_EQ(std::get<1>(signs.calls[2]), ObjectType::Right);
  // The references are taken before the Step in which the touched pick-up disappears, since its
  // raw pointer is not to be used afterwards.
  Ref<GameObject> plain(&ownRight->gameObject()), arch(&rightArch->gameObject());
  Step();
  EXPECT_FALSE(plain);
  EXPECT_TRUE(arch) << "arches stay after being passed";
}

TEST_F(CyberRunnerTest, AWrongFirstArchChoosesTheLeftAndSendsTheOtherSidesAmount) {
  // This arch starts with _isRight true, the opposite of what its type Wrong will choose. Had it
  // kept the flag, it would have sent 0.01 and not 0.05.
  NerdCyberRunner::Collectable* arch = PickUp(ObjectType::Wrong, true, true, true);
  Step();
  Heard<bool> slider(GameEventHandler::onShowSlider);
  Heard<ObjectType, float> picks(PickEventHandler::onPickObject);
  arch->OnTriggerEnter(*runnerCollider);
  EXPECT_EQ(slider.calls, (std::vector<std::tuple<bool>>{{false}}));
  EXPECT_EQ(picks.calls, (std::vector<Pick>{{ObjectType::Wrong, 0.05f}})) << "the arch set its own _isRight to false";
}

TEST_F(CyberRunnerTest, OnlyTheRunnerPicks) {
  NerdCyberRunner::Collectable* c = PickUp(ObjectType::Right, false, false, true);
  Step();
  Heard<ObjectType, float> picks(PickEventHandler::onPickObject);
  // The follower's box has no BaseTypeController on its object. The touch is ignored and does not
  // use the pick-up up, as the runner's touch shows next.
  c->OnTriggerEnter(*Box("Follower"));
  EXPECT_EQ(picks.count(), 0);
  c->OnTriggerEnter(*runnerCollider);
  EXPECT_EQ(picks.count(), 1);
}

}  // namespace
