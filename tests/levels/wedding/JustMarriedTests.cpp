// The wedding walk: the meter, the items and the couple's walk to the finish.
#include "../MiniLevelsTest.h"
#include "levels/wedding/just_married/CameraMover.h"
#include "levels/wedding/just_married/Collectable.h"
#include "levels/wedding/just_married/EventHandler.h"
#include "levels/wedding/just_married/PlayerController.h"
#include "levels/wedding/just_married/UIManager.h"
#include "platform/ui/Image.h"

namespace {

using namespace engine;
using minilevels::Heard;

// Tests the wedding meter and the walk of the couple. Picks are raised directly on
// JustMarried::EventHandler, or by touching an item, and the meter turns them into one signed
// balance that drives two bars and two faces. The walking tests build a walker, its partner and
// the camera mover, then step in tenths of a second to follow the clamp, the finish line and the
// final jump. Everything reacts through the same pick event, so listeners must be active before it
// is raised.
class WeddingMeter : public minilevels::MiniLevelsTest {
 protected:
  void SetUp() override {
    MiniLevelsTest::SetUp();
    meter = Add<JustMarried::UIManager>(Make("Meter"));
    // Both bars start empty, so any fill read later comes from the meter.
    for (Image** image : {&left, &right, &leftFace, &rightFace}) {
      *image = Add<Image>(Make("Image"));
      (*image)->SetFillAmount(0.f);
    }
    meter->_leftSlider = left;
    meter->_rightSlider = right;
    meter->_leftEmoji = leftFace;
    meter->_rightEmoji = rightFace;
  }
  JustMarried::UIManager* meter = nullptr;
  Image *left = nullptr, *right = nullptr, *leftFace = nullptr, *rightFace = nullptr;
};

TEST_F(WeddingMeter, FirstWrongItemRaisesTheLeftBarAndShowsTheSadFace) {
  // Raised without a frame in between, so the meter must be listening as soon as it has been
  // added.
  JustMarried::EventHandler::RaiseOnPickItem(false);
  EXPECT_FLOAT_EQ(left->fillAmount(), 0.02f);
  EXPECT_FLOAT_EQ(right->fillAmount(), 0.f);
  // The balance is signed: wrong items push it below 0, and the left bar shows its size without
  // the sign.
  EXPECT_FLOAT_EQ(meter->TotalLevelValue(), -0.02f);
  AdvanceGameTime(0.25f);
  EXPECT_GT(leftFace->alpha(), 0.99f);
  EXPECT_LT(rightFace->alpha(), 0.99f) << "the faces fade over half a second";
  AdvanceGameTime(0.3f);
  EXPECT_FLOAT_EQ(leftFace->alpha(), 1.f);
  EXPECT_FLOAT_EQ(rightFace->alpha(), 0.3f);
}

TEST_F(WeddingMeter, EachBarShowsOnlyTheLeanToItsSide) {
  // Inside this test the name hides the fixture's Step method, so time is moved with
  // AdvanceGameTime only.
  struct Step {
    bool right;
    float left, rightBar;
  };
  // Right, wrong, wrong, right, right, right: the balance goes 1, 0, -1, 0, 1, 2 steps of 0.02.
  for (const Step s : {Step{true, 0, 0.02f}, Step{false, 0, 0}, Step{false, 0.02f, 0}, Step{true, 0, 0},
                       Step{true, 0, 0.02f}, Step{true, 0, 0.04f}}) {
    // Two wrong items after one right one bring the balance to -0.02, which fills the left bar;
    // the last of the three right ones that follow takes it to 0.04 on the right.
    JustMarried::EventHandler::RaiseOnPickItem(s.right);
    EXPECT_NEAR(left->fillAmount(), s.left, 1e-6f);
    EXPECT_NEAR(right->fillAmount(), s.rightBar, 1e-6f) << "alternating picks do not fill both bars";
  }
  EXPECT_FLOAT_EQ(meter->TotalLevelValue(), 0.04f);
  AdvanceGameTime(0.6f);
  EXPECT_FLOAT_EQ(leftFace->alpha(), 0.3f);
  EXPECT_FLOAT_EQ(rightFace->alpha(), 1.f) << "the happy face while the balance is above 0";
  JustMarried::EventHandler::RaiseOnPickItem(false);
  // Two wrong items take the balance from 0.04 back to exactly 0, the border case for the faces.
  JustMarried::EventHandler::RaiseOnPickItem(false);
  AdvanceGameTime(0.6f);
  EXPECT_FLOAT_EQ(leftFace->alpha(), 1.f) << "a balance of exactly 0 is not happy";
}

TEST_F(WeddingMeter, AnItemCountsOnceAndIsGone) {
  Heard<bool> picks(JustMarried::EventHandler::onPick);
  GameObject* go = Make("Item");
  auto* item = Add<JustMarried::Collectable>(go);
  item->objectType = JustMarried::ObjectType::Wrong;
  Ref<GameObject> alive(go);
  item->OnTriggerEnter(*Box("Bride"));
  // The item is still there until the next Step, so it has to remember by itself that it was
  // already taken.
  item->OnTriggerEnter(*Box("Groom"));  // the couple side by side, in the same step
  EXPECT_EQ(picks.calls, (std::vector<std::tuple<bool>>{{false}}));
  Step();
  EXPECT_FALSE(alive);
}

class WeddingWalk : public minilevels::MiniLevelsTest {
 protected:
  // Builds a complete set and overwrites the fixture's pointers, so a test that calls it twice
  // must destroy the first walker while it still can.
  JustMarried::PlayerController* Walker(bool main) {
    container = Effects(2);
    camera = MainCamera({5, 6, -8});
    mover = Add<JustMarried::CameraMover>(camera);
    pair = Make("Pair");
    pair->SetActive(false);
    next = Make("NextBtn");
    next->SetActive(false);
    walker = Make("Walker", nullptr, {0, 0, 0});
    animator = AnimatorOn(walker);
    // The walker is switched off while its controller is added and filled in. Its set-up on being
    // activated reads these fields, for example to show the pair, so it may be switched on only
    // after the last one is set.
    walker->SetActive(false);
    auto* c = Add<JustMarried::PlayerController>(walker);
    c->_minValue = -1.f;
    c->_maxValue = 1.f;
    c->_playerSpeed = 6.f;
    c->_finishLine = &Make("FinishLine", nullptr, {0, 0, 1.f})->transform();
    c->_finishPos = &Make("FinishPos", nullptr, {2, 0, 3})->transform();
    c->effectsContainer = container;
    c->_thisPair = pair;
    c->_nextBtn = next;
    c->cameraMover = mover;
    c->_isMainCharacter = main;
    walker->SetActive(true);
    return c;
  }
  float Z() const { return walker->transform().position().z; }
  Effects::EffectsContainer* container = nullptr;
  GameObject *camera = nullptr, *pair = nullptr, *next = nullptr, *walker = nullptr;
  JustMarried::CameraMover* mover = nullptr;
  Animator* animator = nullptr;
};

TEST_F(WeddingWalk, TheMainCharacterBringsItsPartnerAndTheCamera) {
  Walker(false);
  EXPECT_FALSE(pair->activeSelf());
  // A walker that is not the main character leaves the camera without a target and its partner
  // hidden.
  EXPECT_FALSE(mover->_player);
  Object::DestroyImmediate(walker);
  Walker(true);
  EXPECT_TRUE(pair->activeSelf());
  EXPECT_EQ(mover->_player.get(), &walker->transform());
  Step(1, 0.1f);
  // The offset is walker minus camera, (0, 0, 0) - (5, 6, -8). Subtracting it from the walker's
  // place gives height 6 and z - 8, while x is held at 0.
  EXPECT_EQ(mover->Offset(), (Vector3{-5, -6, 8})) << "taken when the camera starts";
  EXPECT_EQ(camera->transform().position(), (Vector3{0, 6, Z() - 8})) << "centred on the path, following z";
  // 0.8 lies inside the limits of -1 and 1, so the clamp leaves it alone and the camera's x of 0
  // is its own doing.
  walker->transform().SetPosition({0.8f, 0, Z()});
  Step(1, 0.1f);
  EXPECT_FLOAT_EQ(camera->transform().position().x, 0.f) << "not sideways with the walker";
}

TEST_F(WeddingWalk, WalksClampedOnTheGroundAndFinishesWithAJumpTurnAndButton) {
  JustMarried::PlayerController* c = Walker(true);
  // Starts outside the limit and above the ground, so a single frame has to correct both while z
  // moves on by 6 * 0.1.
  walker->transform().SetPosition({3, 0.5f, 0});
  Step(1, 0.1f);
  EXPECT_EQ(walker->transform().position(), (Vector3{1, 0, 0.6f})) << "x clamped, y on the ground";
  // The line at z 1 is compared before the step: this frame begins at 0.6, ends at 1.2 and is not
  // yet the finish. The next one begins beyond the line.
  Step(1, 0.1f);
  EXPECT_FALSE(c->IsFinish());
  EXPECT_NEAR(Z(), 1.2f, 1e-5f);
  Step(1, 0.1f);
  ASSERT_TRUE(c->IsFinish());
  EXPECT_EQ(animator->TriggerCount("Win"), 1);
  EXPECT_TRUE(next->activeSelf()) << "the next button shows at once";
  // About halfway through the jump. Start and landing are both on the ground, so a height above
  // 0.5 can only come from the arc.
  AdvanceGameTime(0.5f);
  EXPECT_GT(walker->transform().position().y, 0.5f) << "it jumps there";
  AdvanceGameTime(0.55f);
  EXPECT_LT(Distance(walker->transform().position(), {2, 0, 3}), 1e-3f) << "it lands on its finish place";
  EXPECT_LT(Distance(walker->transform().eulerAngles(), {0, 150, 0}), 1e-2f);
  // Another second shows that normal walking does not start again after the landing.
  AdvanceGameTime(1.f);
  EXPECT_LT(Distance(walker->transform().position(), {2, 0, 3}), 1e-3f) << "and stays there";
}

TEST_F(WeddingWalk, TheFinishingFrameStillTakesItsStep) {
  JustMarried::PlayerController* c = Walker(false);
  // Without a finish place there is no jump, which leaves the ordinary step of the finishing frame
  // visible: 1.01 + 0.6 = 1.61.
  c->_finishPos.Reset();
  walker->transform().SetPosition({0, 0, 1.01f});
  Step(1, 0.1f);
  ASSERT_TRUE(c->IsFinish());
  EXPECT_NEAR(Z(), 1.61f, 1e-5f);
  // Five more frames would add 3 units if the walker were still moving.
  Step(5, 0.1f);
  EXPECT_NEAR(Z(), 1.61f, 1e-5f);
}

TEST_F(WeddingWalk, EveryItemPlaysItsEffectAtTheWalker) {
  Walker(false);
  // Far before the line, so no finish takes place, and with no Step before the picks the effect
  // must appear at exactly this point.
  walker->transform().SetPosition({0.5f, 0, -20});
  JustMarried::EventHandler::RaiseOnPickItem(true);
  EXPECT_EQ(Plays(0), 1);
  EXPECT_EQ(Where(0), (Vector3{0.5f, 0, -20}));
  JustMarried::EventHandler::RaiseOnPickItem(false);
  EXPECT_EQ(Plays(1), 1);
  // Switching the walker off has to end its listening; otherwise the next right item would raise
  // the count of effect 0 to 2.
  walker->SetActive(false);
  JustMarried::EventHandler::RaiseOnPickItem(true);
  EXPECT_EQ(Plays(0), 1) << "an inactive walker does not listen";
}

}  // namespace
