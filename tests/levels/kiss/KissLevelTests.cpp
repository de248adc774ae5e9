// The secret kiss: the heart meter filled by unseen holding and drained while seen, its label, the
// phone, and the blink decoration.
#include "../MiniLevelsTest.h"
#include "common/GameEventHandler.h"
#include "levels/kiss/BlenshapeAnimator.h"
#include "levels/kiss/KissLevelController.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace engine;
using minilevels::Heard;

class KissLevel : public minilevels::MiniLevelsTest {
 protected:
  void SetUp() override {
    MiniLevelsTest::SetUp();
    head = Make("WatcherHead", nullptr, {0, 1.5f, 0});  // looks along +z
    vision = Make("Vision");
    stream = Make("HeartStream");
    sad = Make("SadSmile");
    // Both start hidden, so finding one active later shows that the controller switched it on.
    stream->SetActive(false);
    sad->SetActive(false);
    girl = AnimatorOn(Make("Girl"));
    boy = AnimatorOn(Make("Boy"));
    fill = Add<Image>(Make("HeartFill"));
    label = Add<Text>(Make("HeartLabel"));
    boost = Add<ParticleSystem>(Make("Boost"));
    boost->_playOnAwake = false;
    // The play count is cumulative and may already be above zero here, so tests compare against
    // this base.
    boostPlays = boost->playCount();
    // The 0.7 is the x that the phone must come back to during a hold.
    phone = Make("Phone", nullptr, {0.7f, 1, 3});
    kiss = Add<KissLevelController>(Make("Kiss"));
    kiss->_headRoot = &head->transform();
    kiss->_enemyVision = vision;
    kiss->_heartStream = stream;
    kiss->_sadSmile = sad;
    kiss->_playerAnimators = {Ref<Animator>(girl), Ref<Animator>(boy)};
    kiss->_heartFill = fill;
    kiss->_heartFilllTxt = label;
    kiss->_heartBoost = boost;
    kiss->_phoneAnimation = &phone->transform();
    // Runs after all references are set; the first test reads the "0%" label with no further
    // frame.
    Step();
  }
  // Something in the watcher's line of sight, 5 units ahead.
  void Watched() { Box("Bystander", {0, 1.5f, 5}); }
  // The pointer stays down afterwards, so a second call continues the same hold; only Let ends it.
  void Hold(float seconds) {
    engine().SetPointer(true, {540, 960});
    AdvanceGameTime(seconds);
  }
  void Let(float seconds) {
    engine().SetPointer(false, {540, 960});
    AdvanceGameTime(seconds);
  }
  float PhoneX() const { return phone->transform().position().x; }

  GameObject *head = nullptr, *vision = nullptr, *stream = nullptr, *sad = nullptr, *phone = nullptr;
  Animator *girl = nullptr, *boy = nullptr;
  Image* fill = nullptr;
  Text* label = nullptr;
  ParticleSystem* boost = nullptr;
  int boostPlays = 0;
  KissLevelController* kiss = nullptr;
};

TEST_F(KissLevel, UnseenKissingWinsAfterAbout997SecondsAtSpeedTen) {
  Heard<> finished(GameEventHandler::onLevelFinished);
  EXPECT_EQ(label->text(), "0%");
  EXPECT_FALSE(girl->GetBool("Run"));
  engine().SetPointer(true, {540, 960});
  // Counted in frames because the win is checked to the frame: each adds 10/60, so 597 give 99.5,
  // 598 give 99.67, still short of 99.7, and 599 give 99.83.
  Step(597);  // 9.95 s
  EXPECT_FALSE(kiss->IsWin());
  EXPECT_NEAR(kiss->CurrentFill(), 99.5f, 0.01f);
  EXPECT_EQ(label->text(), std::to_string(static_cast<int>(kiss->CurrentFill())) + "%") << "the whole part";
  EXPECT_TRUE(stream->activeSelf());
  EXPECT_FALSE(sad->activeSelf());
  EXPECT_TRUE(girl->GetBool("KissLoop"));
  EXPECT_TRUE(boy->GetBool("KissLoop"));
  Step(3);  // 9.97 s of holding: 99.7 is reached within the 599th frame
  ASSERT_TRUE(kiss->IsWin());
  EXPECT_EQ(finished.count(), 1);
  // The label and bar show a full meter although the sum has only passed 99.7.
  EXPECT_EQ(label->text(), "100%");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
  EXPECT_EQ(boost->playCount() - boostPlays, 1);
  EXPECT_FALSE(vision->activeSelf()) << "the watcher's vision goes";
  Hold(2.f);
  EXPECT_EQ(finished.count(), 1) << "won once";
}

// One seen frame takes 10/60 from 0, leaving about -0.167. The stored value may go below zero, but
// the label and bar must not show it.
TEST_F(KissLevel, SeenAtZeroDropsJustBelowOnceAndStillReadsZero) {
  Watched();
  Hold(kFrame);
  EXPECT_NEAR(kiss->CurrentFill(), -10.f / 60.f, 1e-4f);
  EXPECT_EQ(label->text(), "0%");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f);
  EXPECT_TRUE(sad->activeSelf());
  EXPECT_FALSE(stream->activeSelf());
  Hold(3.f);
  EXPECT_NEAR(kiss->CurrentFill(), -10.f / 60.f, 1e-4f) << "it falls no further";
  EXPECT_EQ(label->text(), "0%");
}

TEST_F(KissLevel, TheWatcherSeesTenUnitsAhead) {
  Box("FarBystander", {0, 1.5f, 11.f});  // its face 10.5 ahead
  Hold(1.f);
  // The 0.2 tolerance leaves room for one frame more or less, which is worth about 0.167.
  EXPECT_NEAR(kiss->CurrentFill(), 10.f, 0.2f) << "out of sight";
  EXPECT_FALSE(sad->activeSelf());
  Box("Bystander", {0, 1.5f, 9.9f});  // its face 9.4 ahead
  Hold(kFrame);
  EXPECT_TRUE(sad->activeSelf());
}

TEST_F(KissLevel, SeenHoldingDrainsWhatUnseenHoldingFilled) {
  Hold(3.f);
  // The box can't be taken away again, so the unseen filling has to come first: 3 s up to 30, then
  // 1 s down to 20.
  Watched();
  Hold(1.f);
  EXPECT_NEAR(kiss->CurrentFill(), 20.f, 0.2f);
  EXPECT_NEAR(fill->fillAmount(), 0.2f, 0.002f);
  EXPECT_TRUE(sad->activeSelf());
}

TEST_F(KissLevel, ReleaseKeepsTheValueAndHoldingAgainGoesOnFromIt) {
  AdvanceGameTime(0.6f);
  EXPECT_FLOAT_EQ(PhoneX(), -1.f) << "the phone sits aside until they kiss";
  Hold(2.f);
  const float kept = kiss->CurrentFill();
  EXPECT_NEAR(kept, 20.f, 0.2f);
  Let(kFrame);
  EXPECT_FALSE(sad->activeSelf());
  EXPECT_FALSE(stream->activeSelf());
  EXPECT_FALSE(girl->GetBool("KissLoop"));
  Let(3.f);
  // Compared exactly, since even a slow drain over these three seconds would be a failure.
  EXPECT_FLOAT_EQ(kiss->CurrentFill(), kept) << "the meter keeps its value while nobody holds";
  EXPECT_FLOAT_EQ(PhoneX(), -1.f);
  Hold(1.f);
  EXPECT_NEAR(kiss->CurrentFill(), kept + 10.f, 0.2f);
}

TEST_F(KissLevel, ThePhoneSlidesBackOncePerHold) {
  // Lets the phone reach -1 first; otherwise it could still be near 0.7 and the check would prove
  // nothing.
  AdvanceGameTime(0.6f);
  engine().SetPointer(true, {540, 960});
  AdvanceGameTime(0.5f + kFrame);
  EXPECT_NEAR(PhoneX(), 0.7f, 1e-4f) << "one slide of half a second, not one restarted every frame";
}

class BlinkDecoration : public minilevels::MiniLevelsTest {};

TEST_F(BlinkDecoration, ShapeKeyZeroClosesOpensAndRests) {
  auto* open = Add<SkinnedMeshRenderer>(Make("Face"));
  open->_blendShapeNames = {"Blink", "Smile"};
  // The second key, at 40, is a control: it must be unchanged after both blinks.
  open->_blendShapeWeights = {100.f, 40.f};
  auto* shut = Add<SkinnedMeshRenderer>(Make("Face2"));
  shut->_blendShapeNames = {"Blink"};
  shut->_blendShapeWeights = {0.f};
  Add<BlenshapeAnimator>(Make("Blinker"))->skinnedMesh = {Ref<SkinnedMeshRenderer>(open),
                                                          Ref<SkinnedMeshRenderer>(shut)};
  Step();
  float lowest = 100.f;
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    lowest = std::min(lowest, open->GetBlendShapeWeight(0));
    EXPECT_FLOAT_EQ(shut->GetBlendShapeWeight(0), 0.f) << "a key at 0 shows no change";
  }
  EXPECT_LT(lowest, 1.f) << "it closes within the first second";
  EXPECT_NEAR(open->GetBlendShapeWeight(0), 100.f, 1.f) << "and is open again after it";
  float rested = 100.f;
  // 110 frames are about 1.83 s, so with the 61 before them the loop stops short of the next
  // blink, due near frame 180.
  for (int frame = 0; frame < 110; ++frame) {
    Step();
    rested = std::min(rested, open->GetBlendShapeWeight(0));
  }
  EXPECT_NEAR(rested, 100.f, 1e-3f) << "then rests two seconds";
  lowest = 100.f;
  // Covers frames 172 to 231, which takes in the end of the rest and most of the second blink,
  // enough to see it close.
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    lowest = std::min(lowest, open->GetBlendShapeWeight(0));
  }
  EXPECT_LT(lowest, 1.f) << "and blinks again";
  EXPECT_FLOAT_EQ(open->GetBlendShapeWeight(1), 40.f) << "only the first key moves";
}

}  // namespace
