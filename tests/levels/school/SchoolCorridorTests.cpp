// The school corridor: pick-ups and arches on the HUD bar, the walk and its finish with and without a
// finish pivot.
#include <tuple>

#include "../MiniLevelsTest.h"
#include "common/PickEventHandler.h"
#include "common/VibrationManager.h"
#include "levels/school/corridor/Collectable.h"
#include "levels/school/corridor/PlayerMover.h"
#include "platform/input/ManualTranslate.h"
#include "platform/render/Haptics.h"

namespace {

using namespace engine;
using minilevels::Heard;

// Covers the corridor's pick-ups and the walk to its finish. Pick-ups are touched by direct calls
// to OnTriggerEnter and checked for their event, effect, pulse and whether they stay. The walk
// runs on large fixed steps of 0.1 seconds, so that positions can be worked out exactly, and is
// compared with the finish line frame by frame. The finish is then run with and without a pivot to
// separate what belongs to the jump from what happens in both cases.
class SchoolCorridorTest : public minilevels::MiniLevelsTest {
 protected:
  void SetUp() override {
    MiniLevelsTest::SetUp();
    Add<VibrationManager>(Make("Vibration"));  // pulses need the scene's vibration manager
  }
};

// Right pick-ups play effect 4 and wrong ones effect 5, whether they are arches or not; the arch
// flag decides only whether the object stays.
TEST_F(SchoolCorridorTest, PickUpsSendTheirAmountOnceAndOnlyArchesStay) {
  struct Case {
    ObjectType type;
    bool arch;
    int effect;
  };
  for (const Case c : {Case{ObjectType::Right, false, 4}, Case{ObjectType::Wrong, false, 5},
                       Case{ObjectType::Right, true, 4}, Case{ObjectType::Wrong, true, 5}}) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " arch " << c.arch);
    // Each round builds its own six effects, so the lists kept from the round before are emptied
    // first and the indexes 4 and 5 mean the new ones.
    effects.clear();
    basePlays.clear();
    Effects(6);
    GameObject* go = Make("PickUp", nullptr, {1, 0, 7});
    auto* pickUp = Add<SchoolCorridor::Collectable>(go);  // default amount
    pickUp->objectType = c.type;
    pickUp->_isArch = c.arch;
    Ref<GameObject> alive(go);
    Step();
    Heard<ObjectType, float> picks(PickEventHandler::onPickObject);
    BoxCollider* walker = Box("Walker");
    const int pulses = Haptics::Total();

    pickUp->OnTriggerEnter(*walker);
    // No Step lies between the two calls, so even a pick-up that is about to disappear has to
    // refuse the second touch itself.
    pickUp->OnTriggerEnter(*walker);  // walking in and out again in the same pass
    ASSERT_EQ(picks.count(), 1) << "a pick-up counts once";
    EXPECT_EQ(Haptics::Total(), pulses + 1) << "and the phone pulses once";
    EXPECT_EQ(std::get<0>(picks.calls[0]), c.type);
    EXPECT_FLOAT_EQ(std::get<1>(picks.calls[0]), 0.01f);
    EXPECT_EQ(Plays(c.effect), 1);
    // The other effect of the pair must stay silent: 5 for a right pick-up, 4 for a wrong one.
    EXPECT_EQ(Plays(c.effect == 4 ? 5 : 4), 0);
    EXPECT_EQ(Where(c.effect), (Vector3{1, 0, 7})) << "the effect plays at the pick-up";
    Step();
    EXPECT_EQ(static_cast<bool>(alive), c.arch) << "an arch stays after being passed, the others are gone";
    // Only an arch is still there to be touched again; for the others the pointer pickUp is no
    // longer valid.
    if (alive) {
      pickUp->OnTriggerEnter(*walker);
      EXPECT_EQ(picks.count(), 1) << "a passed arch does not count again";
    }
    // The round's objects are removed at once so that the next round starts clean. A pick-up that
    // is already gone gives a null here and is skipped.
    for (GameObject* root : {alive.get(), &walker->gameObject(), GameObject::Find("Effects")})
      if (root) Object::DestroyImmediate(root);
  }
}

class CorridorWalk : public SchoolCorridorTest {
 protected:
  // The walker at the origin, the finish line at z = 2, the closing camera view, a hidden next button.
  SchoolCorridor::PlayerMover* Walker(bool withPivot) {
    Effects(4);
    camera = MainCamera({0, 6, -8});
    view = Make("CameraView", nullptr, {3, 4, 5});
    view->transform().SetEulerAngles({20, 180, 0});
    next = Make("NextBtn");
    // The button and the finish target start hidden, so finding them active proves that the mover
    // or its OnFinish switched them on.
    next->SetActive(false);
    finished = Make("OnFinishTarget");
    finished->SetActive(false);
    walker = Make("Walker");
    animator = AnimatorOn(walker);
    steering = Add<ManualTranslate>(walker);
    auto* mover = Add<SchoolCorridor::PlayerMover>(walker);
    mover->_playerSpeed = 6.f;
    mover->_finishLine = &Make("FinishLine", nullptr, {0, 0, 2})->transform();
    // Without a pivot the field stays unset, which is the case where the walker finishes on the
    // spot.
    if (withPivot) mover->_finishPivot = &Make("Pivot", nullptr, {0, 0, 4})->transform();
    mover->_finishCameraPosition = &view->transform();
    mover->_nextBtn = next;
    // OnFinish is wired like a scene event that calls SetActive(true) on the target, so the
    // target's state records whether it was invoked.
    mover->OnFinish.calls.push_back({finished, "SetActive", true});
    return mover;
  }
  float Z() const { return walker->transform().position().z; }

  GameObject *camera = nullptr, *view = nullptr, *next = nullptr, *finished = nullptr, *walker = nullptr;
  Animator* animator = nullptr;
  ManualTranslate* steering = nullptr;
};

TEST_F(CorridorWalk, WalksUntilBeyondTheLineAndFinishesWithoutMovingInThatFrame) {
  SchoolCorridor::PlayerMover* mover = Walker(false);
  Step(1, 0.1f);  // Start, and the first step of 0.6
  EXPECT_FLOAT_EQ(Z(), 0.6f);
  Step(2, 0.1f);
  // Three steps of 0.6 have brought the walker to 1.8. Moving the line to its own z makes the next
  // comparison an exact tie, free of rounding.
  mover->_finishLine->SetPosition({0, 0, Z()});
  Step(1, 0.1f);
  EXPECT_FALSE(mover->IsFinished()) << "exactly at the line it still walks on";
  EXPECT_FLOAT_EQ(Z(), 2.4f);
  EXPECT_FALSE(mover->IsFinished());
  // This frame begins at 2.4, beyond the line at 1.8, so it finishes before any step is taken;
  // otherwise z would be 3.0.
  Step(1, 0.1f);
  EXPECT_TRUE(mover->IsFinished());
  EXPECT_FLOAT_EQ(Z(), 2.4f) << "the finishing frame takes no step";
  EXPECT_TRUE(finished->activeSelf()) << "OnFinish is invoked";
  Step(20, 0.1f);
  EXPECT_FLOAT_EQ(Z(), 2.4f);
}

class CorridorFinish : public CorridorWalk, public testing::WithParamInterface<bool> {};

TEST_P(CorridorFinish, JumpButtonAndEffectsOnlyWithAPivot) {
  const bool withPivot = GetParam();
  SchoolCorridor::PlayerMover* mover = Walker(withPivot);
  // Just past the line at z 2, so the very first frame finishes and no walking blurs the final
  // position.
  walker->transform().SetPosition({0, 0, 2.01f});
  Step();
  ASSERT_TRUE(mover->IsFinished());
  EXPECT_EQ(animator->TriggerCount("Victory"), 1);
  EXPECT_TRUE(finished->activeSelf()) << "OnFinish is invoked in every case";
  EXPECT_FALSE(next->activeSelf()) << "the next button waits for the jump";
  EXPECT_EQ(steering->enabled(), !withPivot) << "steering is switched off for the jump only";
  // The camera move and the jump are both checked as completed after a little over a second; the
  // button and the four effects come with the landing.
  AdvanceGameTime(1.05f);
  EXPECT_LT(Distance(camera->transform().position(), {3, 4, 5}), 1e-3f) << "the camera moves in every case";
  EXPECT_LT(Angle(camera->transform().rotation(), view->transform().rotation()), 0.01f);
  EXPECT_EQ(next->activeSelf(), withPivot);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Plays(i), withPivot ? 1 : 0) << "finish effect " << i;
  if (withPivot)
    EXPECT_LT(Distance(walker->transform().position(), {0, 0, 4}), 1e-3f) << "it lands on the pivot";
  else
    EXPECT_FLOAT_EQ(Z(), 2.01f);
}

// Runs the finish once with false and once with true, and the lambda gives each run a readable
// name in place of an index.
INSTANTIATE_TEST_SUITE_P(Pivot, CorridorFinish, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "WithPivot" : "WithoutPivot"; });

}  // namespace
