// Daemons: the partner-trait gates, hearts and devils, and the finish.
#include "../MiniLevelsTest.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "common/PlayerSaver.h"
#include "levels/wedding/daemons/Collectable.h"
#include "levels/wedding/daemons/Daemon.h"
#include "levels/wedding/daemons/DaemonGate.h"
#include "levels/wedding/daemons/PlayerController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/SpriteRenderer.h"
#include "runner/BaseTypeController.h"

namespace {

using namespace engine;
using minilevels::Heard;

// Checks the daemons level by placing the runner at chosen points and reading what was stored or
// sent. Gates watch the runner's distance along z and write the chosen side to PlayerPrefs once.
// Hearts and devils are touched through OnTriggerEnter, and the finish is started by raising the
// level's finish event. Delayed effects and tweens are checked just before and just after they are
// due, so the order of moving the runner and advancing time matters.
class DaemonsTest : public minilevels::MiniLevelsTest {
 protected:
  void SetUp() override {
    MiniLevelsTest::SetUp();
    Effects(4);
    player = Make("Player");
    playerAnimator = AnimatorOn(player);
    Add<BaseTypeController>(player);
  }
  // Both side pictures are children of the gate, so destroying the gate takes them along.
  Daemons::DaemonGate* Gate(Daemons::GateType type, float z) {
    GameObject* go = Make("Gate", nullptr, {0, 0, z});
    auto* gate = Add<Daemons::DaemonGate>(go);
    gate->gateType = type;
    gate->_leftSprite = Add<SpriteRenderer>(Make("Left", &go->transform()));
    gate->_rightSprite = Add<SpriteRenderer>(Make("Right", &go->transform()));
    return gate;
  }
  void PlayerAt(float x, float z) { player->transform().SetPosition({x, 0, z}); }

  GameObject* player = nullptr;
  Animator* playerAnimator = nullptr;
};

TEST_F(DaemonsTest, GateChoosesBySideWithXZeroOnTheRight) {
  struct Case {
    Daemons::GateType type;
    const std::string* key;
    float x;
    int side;
  };
  // The cases cover the border: x 0 counts as the right side and stores 1, while -0.01 is already
  // the left and stores 0.
  for (const Case c : {Case{Daemons::GateType::Skin, &PlayerSaver::PAIR_SKIN_COLOR, 0.f, 1},
                       Case{Daemons::GateType::Hair, &PlayerSaver::PAIR_HAIR_COLOR, -0.01f, 0},
                       Case{Daemons::GateType::Eyes, &PlayerSaver::PAIR_EYE_COLOR, 1.5f, 1}}) {
    SCOPED_TRACE(*c.key);
    // Seven is neither side, so the stored value shows at once whether the gate has written to it.
    PlayerPrefs::SetInt(*c.key, 7);
    Daemons::DaemonGate* gate = Gate(c.type, 10.f);
    PlayerAt(c.x, 8.5f);
    Step(3);
    EXPECT_FALSE(gate->IsActivated()) << "1.5 units before the gate it is not crossed";
    EXPECT_EQ(PlayerPrefs::GetInt(*c.key), 7);
    PlayerAt(c.x, 9.f);
    Step();
    EXPECT_FALSE(gate->IsActivated()) << "exactly 1 unit before the gate is not below 1";
    // 0.99 units before the gate, the first tested distance below 1, so the choice falls in this
    // frame.
    PlayerAt(c.x, 9.01f);
    Step();
    ASSERT_TRUE(gate->IsActivated());
    EXPECT_EQ(PlayerPrefs::GetInt(*c.key), c.side);
    SpriteRenderer* chosen = c.side == 0 ? gate->_leftSprite.get() : gate->_rightSprite.get();
    SpriteRenderer* other = c.side == 0 ? gate->_rightSprite.get() : gate->_leftSprite.get();
    AdvanceGameTime(0.9f);
    EXPECT_GT(Magnitude(chosen->transform().localScale()), 1e-3f) << "it takes a second";
    // Together with the 0.9 above this makes 1.05 seconds, just past the one second of shrinking.
    AdvanceGameTime(0.15f);
    EXPECT_LT(Magnitude(chosen->transform().localScale()), 1e-4f) << "the chosen side's picture shrinks away";
    EXPECT_EQ(other->transform().localScale(), Vec3::one);
    // For the right-hand cases this changes sides: 0 becomes -1 and 1.5 becomes -2.5, so a second
    // choice would store 0 over the 1.
    PlayerAt(-c.x - 1.f, 12.f);
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt(*c.key), c.side) << "a gate is crossed once";
    // The next case puts its gate at the same z, so this one is removed first.
    Object::DestroyImmediate(&gate->gameObject());
  }
}

TEST_F(DaemonsTest, AGateNeverReachedLeavesTheTraitAlone) {
  PlayerPrefs::SetInt(PlayerSaver::PAIR_HAIR_COLOR, 5);
  // The runner stays 50 units away for all 30 frames, so the old value 5 must survive and no other
  // trait key may appear.
  Gate(Daemons::GateType::Hair, 50.f);
  PlayerAt(-2.f, 0.f);
  Step(30);
  EXPECT_EQ(PlayerPrefs::GetInt(PlayerSaver::PAIR_HAIR_COLOR), 5);
  EXPECT_FALSE(PlayerPrefs::HasKey(PlayerSaver::PAIR_SKIN_COLOR));
}

TEST_F(DaemonsTest, HeartsGiveOnceAndGoDevilsCostEveryTouchAndStay) {
  auto* controller = Add<Daemons::PlayerController>(player);
  (void)controller;
  GameObject* heartObject = Make("Heart");
  auto* heart = Add<Daemons::Collectable>(heartObject);
  GameObject* devilObject = Make("Devil");
  Animator* devilAnimator = AnimatorOn(devilObject);
  auto* devil = Add<Daemons::Daemon>(devilObject);
  Step();
  Heard<ObjectType, float> picks(PickEventHandler::onPickObject);
  // The touching box is separate from the player, so the effects' places below show that they
  // follow the player and not the collider.
  BoxCollider* body = Box("Body");
  Ref<GameObject> heartAlive(heartObject), devilAlive(devilObject);
  PlayerAt(1.f, 4.f);
  heart->OnTriggerEnter(*body);
  // A second touch before the next Step, when the heart still exists; it must add neither a pick
  // nor an effect.
  heart->OnTriggerEnter(*body);
  EXPECT_EQ(Plays(0), 1);
  EXPECT_EQ(Where(0), (Vector3{1, 1, 4})) << "the heart's effect one unit above the runner";
  devil->OnTriggerEnter(*body);
  devil->OnTriggerEnter(*body);
  EXPECT_EQ(picks.calls, (std::vector<std::tuple<ObjectType, float>>{
                             {ObjectType::Right, 0.1f}, {ObjectType::Wrong, 0.1f}, {ObjectType::Wrong, 0.1f}}));
  EXPECT_EQ(devilAnimator->TriggerCount("Smash"), 2);
  EXPECT_EQ(Plays(1), 0) << "the devil's effect comes later";
  // The runner moves on while the devil's effects are still waiting. Their z of 6 instead of 4
  // proves that the place is read when they play.
  PlayerAt(1.f, 6.f);
  AdvanceGameTime(0.25f);
  EXPECT_EQ(Plays(1), 0) << "0.3 s later";
  // 0.32 seconds in all, just past the delay of 0.3, so the effects of both touches have played.
  AdvanceGameTime(0.07f);
  EXPECT_EQ(Plays(1), 2);
  EXPECT_EQ(Where(1), (Vector3{1, 2, 6})) << "two units above where the runner is by then";
  EXPECT_FALSE(heartAlive);
  EXPECT_TRUE(devilAlive);
}

TEST_F(DaemonsTest, FinishTakesTheCameraAndTheRunnerToTheirPlacesForAKiss) {
  GameObject* camera = MainCamera({0, 5, -6});
  auto* controller = Add<Daemons::PlayerController>(player);
  controller->_finishBoyPos = &Make("BoyPos", nullptr, {1, 0, 40})->transform();
  GameObject* pivot = Make("CameraPivot", nullptr, {3, 3, 36});
  pivot->transform().SetEulerAngles({15, 200, 0});
  controller->_cameraFinishPivot = &pivot->transform();
  Step();
  // The handler reacts within this call: the state, the effects and the kiss are checked before
  // any frame passes, and only the moves need time.
  GameEventHandler::RaiseOnLevelFinish();
  EXPECT_TRUE(controller->IsFinish());
  EXPECT_EQ(Plays(2), 1);
  EXPECT_EQ(Plays(3), 1);
  EXPECT_EQ(playerAnimator->TriggerCount("Kiss"), 1);
  AdvanceGameTime(1.05f);
  EXPECT_LT(Distance(player->transform().position(), {1, 0, 40}), 1e-3f);
  EXPECT_LT(Distance(camera->transform().position(), {3, 3, 36}), 1e-3f);
  EXPECT_LT(Angle(camera->transform().rotation(), pivot->transform().rotation()), 0.01f);
}

}  // namespace
