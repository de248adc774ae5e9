// The runner's finish on the weighing scales: the runner hands over to the weight controller and the
// crowd, and the level finishes when the scales have settled.
#include <cmath>

#include <glm/geometric.hpp>

#include "RunnerTest.h"
#include "common/GameEventHandler.h"
#include "platform/input/ManualTranslate.h"
#include "platform/render/Camera.h"
#include "runner/CrowdMaker.h"
#include "runner/RunnerTypeController.h"
#include "runner/WeightController.h"

namespace {

using namespace engine;
using runnertest::Heard;

// Plays the finish of a weighing level on a small hand-built scene and checks where everybody ends
// up. Build makes the scales, a runner just short of the finish line and, on request, a crowd and
// the player's pan. Each test then steps the game until the runner reports that it is finished,
// and advances the clock in portions to look at the jump, the tilt of the scales and the moment
// the level ends. The level's end is seen through the finish event, which the fixture counts, so
// the order of the time steps in a test matters.
class WeightFinishTest : public runnertest::RunnerTest {
 protected:
  // Scales ahead of a runner that is about to cross the line at z = 10.
  void Build(bool withCrowd, bool withPan) {
    // The pans and the needle are children of the scales, so their local positions and angles show
    // the tilt alone, without the scales' own place at z = 20.
    GameObject* scales = Make("scales", nullptr, {0, 0, 20});
    enemyPan = &Make("enemyPan", &scales->transform(), {-3, 0, 0})->transform();
    myPan = &Make("myPan", &scales->transform(), {0, 0, 0})->transform();
    needle = &Make("needle", &scales->transform(), {0, 2, 0})->transform();
    weight = Add<WeightController>(scales);
    weight->_enemyWeightPlatform = enemyPan;
    // Without a pan the controller's platform stays null, and the runner then keeps having no
    // parent after the finish.
    if (withPan) weight->_myWeightPlatform = myPan;
    weight->_arrowPivot = needle;

    // The start is 0.1 short of the line, which at speed 3 takes about 0.03 s, so a limit of 60 in
    // StepUntil leaves ample room.
    character = Make("character", nullptr, {0, 0, 9.9f});
    animator = AnimatorOn(character);
    steer = Add<ManualTranslate>(character);
    if (withCrowd) {
      crowd = Add<CrowdMaker>(character);
      crowd->_weightController = weight;
      crowd->_crowdTemplate = FollowerTemplate();
      crowd->_startCrowdCount = followers;
    }
    runner = Add<RunnerTypeController>(character);
    runner->_playerSpeed = 3.f;
    runner->_finishLine = &Make("finish", nullptr, {0, 0, 10})->transform();
    // This spot is well away from the pan, which lies at x = 0, z = 20, so a runner sent to the
    // wrong one of the two cannot pass the position check.
    runner->_finishPos = &Make("finishPos", nullptr, {1.5f, 0, 14})->transform();
    runner->_weightController = weight;

    // The level camera rides on the character until the crowd jumps.
    GameObject* cam = Make("camera", &character->transform(), {0, 5, -8});
    cam->SetTag(Camera::kMainCameraTag);
    camera = Add<Camera>(cam);
  }

  GameObject* character = nullptr;
  Animator* animator = nullptr;
  ManualTranslate* steer = nullptr;
  CrowdMaker* crowd = nullptr;
  RunnerTypeController* runner = nullptr;
  WeightController* weight = nullptr;
  Transform *enemyPan = nullptr, *myPan = nullptr, *needle = nullptr;
  Camera* camera = nullptr;
  int followers = 0;
  Heard<> finished{GameEventHandler::onLevelFinished};
};

TEST_F(WeightFinishTest, TheRunnerJumpsOntoItsPanAndTheScalesFinishTheLevelFourSecondsLater) {
  Build(true, true);
  Vector3 cameraAt{0, 0, 0};
  ASSERT_TRUE(StepUntil(
      [&] {
        // Recorded only while the runner is still going, so it keeps the camera's last place
        // before the crowd takes it off the character.
        if (!runner->IsFinished()) cameraAt = camera->transform().position();
        return runner->IsFinished();
      },
      60));

  EXPECT_EQ(animator->TriggerCount("Win"), 1) << "the finish trigger fires";
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_FALSE(steer->enabled());
  EXPECT_EQ(finished.count(), 0) << "the weight controller, not the runner, ends the level";
  EXPECT_TRUE(crowd->IsFinished());
  EXPECT_TRUE(log().Contains("Jump"));
  EXPECT_EQ(character->transform().parent(), myPan);
  EXPECT_EQ(camera->transform().parent(), nullptr);

  // The jump is over after 1.05 s. The position is local to the pan, so it holds while the pan
  // moves; z = -2.5 also lies outside the -2 to 1 range in which followers land.
  AdvanceGameTime(1.05f);
  EXPECT_LT(glm::length(character->transform().localPosition() - Vector3{0, 0.5f, -2.5f}), 1e-3f)
      << "on the pan, not at the finish position";
  EXPECT_NEAR(character->transform().eulerAngles().y, 180.f, 0.01f);
  EXPECT_LT(glm::length(camera->transform().position() - cameraAt), 1e-4f) << "the camera stayed behind";

  // The pans have moved 1.5 in opposite directions and the needle has turned 20 degrees, yet the
  // level must not have ended at this point.
  AdvanceGameTime(2.8f);  // 3.85 s after the finish line
  EXPECT_EQ(finished.count(), 0);
  EXPECT_NEAR(enemyPan->localPosition().y, 1.5f, 1e-4f);
  EXPECT_NEAR(myPan->localPosition().y, -1.5f, 1e-4f);
  EXPECT_NEAR(needle->localEulerAngles().z, 20.f, 0.01f);
  // This brings the total to 1.05 + 2.8 + 0.2 = 4.05 s, just past the four seconds. The further 2
  // s show that the event is not raised again.
  AdvanceGameTime(0.2f);
  EXPECT_EQ(finished.count(), 1);
  AdvanceGameTime(2.f);
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(WeightFinishTest, WithoutACrowdOrAPanTheRunnerStillHandsOverToTheScales) {
  Build(false, false);
  ASSERT_TRUE(StepUntil([&] { return runner->IsFinished(); }, 60));
  EXPECT_EQ(character->transform().parent(), nullptr) << "no pan to stand on";
  EXPECT_EQ(camera->transform().parent(), &character->transform()) << "no crowd to take the camera off";
  // With no pan to jump to, the runner must stay at exactly this place and only turn round.
  const Vector3 at = character->transform().position();
  AdvanceGameTime(1.05f);
  EXPECT_EQ(character->transform().position(), at);
  EXPECT_NEAR(character->transform().eulerAngles().y, 180.f, 0.01f);
  // 1.05 + 3 = 4.05 s again: the scales keep their timing without a crowd or a pan.
  AdvanceGameTime(3.f);
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(WeightFinishTest, TheCrowdJumpsOntoThePlayersPanToRandomWholeSpotsAndCheers) {
  // Must be set before Build, which copies the number into the crowd's start count.
  followers = 6;
  Build(true, true);
  ASSERT_TRUE(StepUntil([&] { return runner->IsFinished(); }, 60));
  ASSERT_EQ(crowd->Count(), 6);
  for (const Ref<GameObject>& f : crowd->PlayersInCrowd()) {
    EXPECT_EQ(f->transform().parent(), myPan);
    Animator* a = f->GetComponent<Animator>();
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_EQ(a->TriggerCount("Win"), 1);
  }
  const Vector3 before = crowd->PlayersInCrowd()[0]->transform().position();
  AdvanceGameTime(1.05f);
  for (const Ref<GameObject>& f : crowd->PlayersInCrowd()) {
    const Vector3 p = f->transform().localPosition();
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    // Each follower lands on whole x and z values from -2 to 1. The small margins allow for
    // rounding at the end of the move, which would otherwise turn 1 into something like 1.00001.
    EXPECT_NEAR(p.x, std::round(p.x), 1e-4f);
    EXPECT_NEAR(p.z, std::round(p.z), 1e-4f);
    EXPECT_GE(std::min(p.x, p.z), -2.001f);
    EXPECT_LE(std::max(p.x, p.z), 1.001f);
    EXPECT_NEAR(f->transform().eulerAngles().y, 180.f, 0.01f);
  }
  EXPECT_NE(crowd->PlayersInCrowd()[0]->transform().position(), before);
  AdvanceGameTime(1.f);
  // Taken in the pan's space, so the tilting scales do not count as movement of the follower. Only
  // a crowd that still pulled its members together would change it.
  const Vector3 standing = crowd->PlayersInCrowd()[0]->transform().localPosition();
  AdvanceGameTime(0.5f);
  EXPECT_EQ(crowd->PlayersInCrowd()[0]->transform().localPosition(), standing) << "the finished crowd is not pulled";
  // 1.05 + 1 + 0.5 + 1.5 = 4.05 s since the finish.
  AdvanceGameTime(1.5f);
  EXPECT_EQ(finished.count(), 1);
}

}  // namespace
