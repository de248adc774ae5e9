// The HUD's slider, the finish components, the finish menu's buttons and the coins, on objects made
// here.
#include <gtest/gtest.h>

#include "AdDoubles.h"
#include "EngineTest.h"
#include "UiTest.h"
#include "common/ActivityManager.h"
#include "common/CoinEventHandler.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "common/PlayerSaver.h"
#include "common/ShopActivity.h"
#include "flow/AgeLEvelAnimatios.h"
#include "flow/CharacterNamePanel.h"
#include "flow/Coin.h"
#include "flow/CoinCounter.h"
#include "flow/FinishEffects.h"
#include "flow/FinishManager.h"
#include "flow/GiftFillImage.h"
#include "flow/GiftOpenButtons.h"
#include "flow/LevelWithTimer.h"
#include "flow/NextLevelButtons.h"
#include "flow/SceneLoader.h"
#include "flow/SettingInstaller.h"
#include "flow/TestFinish.h"
#include "flow/UIController.h"
#include "platform/input/SplineFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/ServiceHost.h"
#include "platform/ui/CanvasGroup.h"
#include "runner/BaseTypeController.h"
#include "runner/FinishLevel.h"
#include "runner/StackCollectable.h"
#include "settings/SoundManager.h"
#include "wardrobe/FinishGameSAver.h"

using namespace engine;

namespace {

// Counts over all calls recorded so far in the test, not since the last check. A test that expects
// no further failure must therefore compare with the earlier count, not with zero.
int ProgressionCount(const char* status) {
  int n = 0;
  for (const ServiceCall& c : ServiceHost::Get().recorder().calls())
    if (c.service == "progression" && c.call == "progression" && c.Field("status")->AsText() == status) ++n;
  return n;
}

// Shared setup for the slider, timer and finish tests. The settings live in the fixture and the
// installer gets their address, so a test can edit a record after SetUp and before it raises the
// level start.
class Hud : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    settings_.LevelInitSettings.resize(24);
    Add<SettingInstaller>(Make("installer"))->_levelSettingsSO = &settings_;
  }

  // A HUD with a slider of kind T for a level whose record (slot 0) has the given flags.
  template <class T>
  void MakeHud(bool oneSide, bool leftPicture = true) {
    // A reference, not a copy: the changes must land in the record that the installed settings
    // hold.
    LevelInitSettings& r = settings_.LevelInitSettings[0];
    r.HasUI = true;
    r.OneSideUI = oneSide;
    left_ = std::make_unique<Sprite>();
    right_ = std::make_unique<Sprite>();
    r.UISettings.LeftUISprite = leftPicture ? left_.get() : nullptr;
    r.UISettings.RightUISprite = right_.get();
    GameObject* root = Make("hud");
    GameObject* sliderGo = Make("slider", &root->transform());
    slider_ = Add<T>(sliderGo);
    slider_->_sliderRoot = Add<RectTransform>(sliderGo);
    fill_ = Add<Image>(Make("fill", &sliderGo->transform()));
    slider_->_progressValue = fill_;
    ui_ = Add<UIController>(root);
    ui_->_oneSideUI = slider_;
    ui_->_leftImage = leftImage_ = Add<Image>(Make("left", &sliderGo->transform()));
    ui_->_rightImage = rightImage_ = Add<Image>(Make("right", &sliderGo->transform()));
    // Hidden before the start event, so a test that finds the slider active knows that the event
    // showed it.
    sliderGo->SetActive(false);
    // Comes last because the handlers work on the fields and the record filled in above.
    GameEventHandler::RaiseOnLevelStart();
  }

  LevelSettingsSO settings_;
  // The fixture owns the sprites; the record and the images are only given their addresses, which
  // the tests compare to tell which picture is shown.
  std::unique_ptr<Sprite> left_, right_;
  // These stay null until MakeHud has run; tests that build their own objects don't use them.
  BaseUI* slider_ = nullptr;
  Image* fill_ = nullptr;
  Image* leftImage_ = nullptr;
  Image* rightImage_ = nullptr;
  UIController* ui_ = nullptr;
  flowtest::AdDoubles ads_;
};

// One HUD serves all four cases, so the fill carries over: 0 + 0.2 = 0.2, an ignored pick leaves
// 0.2, the next counted pick gives 0.4, and the last is ignored again. Reordering the cases
// changes the expected values.
TEST_F(Hud, AOneSidedSliderCountsOnlyTheShownSide) {
  MakeHud<OneSideUI>(true);
  EXPECT_TRUE(slider_->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(fill_->fillAmount(), 0.f);
  struct Case {
    bool right;
    ObjectType pick;
    float expected;
  };
  for (Case c : {Case{true, ObjectType::Right, 0.2f}, Case{true, ObjectType::Wrong, 0.2f},
                 Case{false, ObjectType::Wrong, 0.4f}, Case{false, ObjectType::Right, 0.4f}}) {
    SCOPED_TRACE(testing::Message() << "shown right=" << c.right << " pick=" << static_cast<int>(c.pick));
    // Chooses which side is shown. The right image carries the picture for both choices, and the
    // left image stays hidden.
    GameEventHandler::RaiseOnShowSlider(c.right);
    EXPECT_FALSE(leftImage_->gameObject().activeSelf());
    EXPECT_EQ(rightImage_->sprite().get(), c.right ? right_.get() : left_.get());
    // A Right pick counts while the right side is shown, a Wrong pick while the left side is: the
    // two flags have to agree.
    const bool counts = (c.pick == ObjectType::Right) == c.right;
    PickEventHandler::RaiseOnPickObject(c.pick, 0.2f);
    // Short enough to catch the pulse in progress; the longer wait below lets both the pulse and
    // the fill finish before the next case.
    AdvanceGameTime(0.05f);
    EXPECT_EQ(rightImage_->transform().localScale().x > 1.05f, counts) << "a counted pick pulses the shown picture";
    AdvanceGameTime(0.2f);
    EXPECT_NEAR(fill_->fillAmount(), c.expected, 1e-4f);
  }
}

TEST_F(Hud, ATwoSidedSliderIsATugOfWarWithAPulseOnThePickedSide) {
  MakeHud<DoubleSideUI>(false);
  // The bar starts in the middle. A Wrong pick takes its amount away, 0.5 - 0.2 = 0.3, and a Right
  // pick adds it.
  EXPECT_FLOAT_EQ(fill_->fillAmount(), 0.5f);
  EXPECT_TRUE(leftImage_->gameObject().activeSelf());
  EXPECT_EQ(leftImage_->sprite().get(), left_.get());
  PickEventHandler::RaiseOnPickObject(ObjectType::Wrong, 0.2f);
  // Half of the move's 0.2 s, so the fill must still be above its target of 0.3.
  AdvanceGameTime(0.1f);
  EXPECT_GT(fill_->fillAmount(), 0.3f) << "the move takes 0.2 s";
  EXPECT_GT(leftImage_->transform().localScale().x, 1.1f) << "the left picture pulses";
  EXPECT_FLOAT_EQ(rightImage_->transform().localScale().x, 1.f);
  AdvanceGameTime(0.15f);
  EXPECT_NEAR(fill_->fillAmount(), 0.3f, 1e-4f);
  EXPECT_NEAR(leftImage_->transform().localScale().x, 1.f, 1e-3f);
  PickEventHandler::RaiseOnPickObject(ObjectType::Right, 0.2f);
  AdvanceGameTime(0.1f);
  EXPECT_GT(rightImage_->transform().localScale().x, 1.1f) << "the right picture pulses";
  EXPECT_FLOAT_EQ(leftImage_->transform().localScale().x, 1.f);
}

TEST_F(Hud, TheSliderSlidesInAtTheStartAndAwayAtTheWin) {
  MakeHud<OneSideUI>(true);
  auto* root = slider_->_sliderRoot.get();
  // Slightly over a second, so the slide is finished whatever way the frames divide it; the same
  // margin is used after the win.
  AdvanceGameTime(1.05f);
  EXPECT_FLOAT_EQ(root->anchoredPosition().y, -230.f) << "in place, below the top edge";
  GameEventHandler::RaiseOnLevelFinish();
  AdvanceGameTime(0.5f);
  EXPECT_TRUE(root->gameObject().activeSelf()) << "still sliding away";
  EXPECT_GT(root->anchoredPosition().y, -230.f);
  // 1.05 s after the win in total. The root is switched off only when the slide has ended, which
  // is why it was still active at 0.5 s.
  AdvanceGameTime(0.55f);
  EXPECT_FALSE(root->gameObject().activeSelf());
}

TEST_F(Hud, QuickPicksAddUpWhileTheBarIsStillMoving) {
  MakeHud<DoubleSideUI>(false);
  // Three picks of 0.1, three frames apart, must give 0.5 + 0.3 = 0.8. Adding each pick to the
  // fill on screen instead of to the target would lose the part of the earlier move not yet
  // played.
  for (int i = 0; i < 3; ++i) {
    PickEventHandler::RaiseOnPickObject(ObjectType::Right, 0.1f);
    Step(3);
  }
  AdvanceGameTime(0.3f);
  EXPECT_NEAR(fill_->fillAmount(), 0.8f, 1e-4f);

  // Picks past the full end are lost: the next pick the other way moves the bar back at once.
  for (int i = 0; i < 3; ++i) PickEventHandler::RaiseOnPickObject(ObjectType::Right, 0.3f);
  // 0.8 plus three times 0.3 would be 1.7, but the target is held at 1. The following Wrong pick
  // therefore gives 1 - 0.2 = 0.8; with an unclamped target the bar would have stayed full.
  AdvanceGameTime(0.3f);
  EXPECT_FLOAT_EQ(fill_->fillAmount(), 1.f);
  PickEventHandler::RaiseOnPickObject(ObjectType::Wrong, 0.2f);
  AdvanceGameTime(0.3f);
  EXPECT_NEAR(fill_->fillAmount(), 0.8f, 1e-4f);
  // And past the empty end.
  for (int i = 0; i < 6; ++i) PickEventHandler::RaiseOnPickObject(ObjectType::Wrong, 0.3f);
  // Six picks of 0.3 take 0.8 far below zero, the target stops at 0, and this one pick brings it
  // to 0.1.
  PickEventHandler::RaiseOnPickObject(ObjectType::Right, 0.1f);
  AdvanceGameTime(0.3f);
  EXPECT_NEAR(fill_->fillAmount(), 0.1f, 1e-4f);
}

TEST_F(Hud, ARecordWithoutALeftPictureHidesTheLeftImage) {
  // The second argument leaves the record's left sprite null.
  MakeHud<DoubleSideUI>(false, false);
  EXPECT_TRUE(slider_->gameObject().activeSelf());
  EXPECT_FALSE(leftImage_->gameObject().activeSelf());
  EXPECT_EQ(rightImage_->sprite().get(), right_.get());
  PickEventHandler::RaiseOnPickObject(ObjectType::Wrong, 0.2f);  // the bar still moves
  AdvanceGameTime(0.25f);
  EXPECT_NEAR(fill_->fillAmount(), 0.3f, 1e-4f);
}

TEST_F(Hud, ALevelWithoutTheSliderHidesIt) {
  // This slider starts active and no record is given UI flags here, so the level start itself has
  // to hide it.
  GameObject* sliderGo = Make("slider");
  auto* slider = Add<DoubleSideUI>(sliderGo);
  auto* ui = Add<UIController>(Make("hud"));
  ui->_oneSideUI = slider;
  GameEventHandler::RaiseOnLevelStart();
  EXPECT_FALSE(sliderGo->activeSelf());
}

TEST_F(Hud, TheLaterBallsAlternateBetweenTheLastTwoGoals) {
  // The first eight balls take the goal of their own index. After that even balls go to goal 7 and
  // odd ones to goal 6: ball 8 to 7, ball 9 to 6, ball 13 to 6.
  for (auto [ball, goal] : std::vector<std::pair<int, int>>{{0, 0}, {5, 5}, {7, 7}, {8, 7}, {9, 6}, {10, 7}, {13, 6}})
    EXPECT_EQ(FinishLevel::GoalFor(ball), goal) << "ball " << ball;

  auto* finish = Add<FinishLevel>(Make("goals"));
  for (int g = 0; g < 8; ++g)
    finish->_finalSoccerGoals.push_back(&Make("goal", nullptr, {float(g), 0, 20})->transform());
  std::vector<Transform*> balls;
  // Ten balls for eight goals, so that the last two have to share goals 7 and 6 with earlier
  // balls. The event is raised for all of them within one frame.
  for (int b = 0; b < 10; ++b) {
    balls.push_back(&Make("ball")->transform());
    PickEventHandler::RaiseOnFinishLevel(balls.back());
  }
  // The balls need time to travel. They come to rest at their goal's x and z, 0.13 above its
  // origin.
  AdvanceGameTime(1.05f);
  EXPECT_NEAR(glm::length(balls[9]->position() - Vector3(6, 0.13f, 20)), 0.f, 1e-3f) << "the tenth ball: goal 6";
  EXPECT_NEAR(glm::length(balls[8]->position() - Vector3(7, 0.13f, 20)), 0.f, 1e-3f) << "the ninth ball: goal 7";
  EXPECT_NEAR(glm::length(balls[2]->position() - Vector3(2, 0.13f, 20)), 0.f, 1e-3f);
}

TEST_F(Hud, TheTimerFailsExactlyWhenTheBarRunsOut) {
  auto* timer = Add<LevelWithTimer>(Make("timer"));
  auto* bar = Add<Image>(Make("bar"));
  timer->_sliderImage = bar;
  // The bar is assigned before this first frame because the countdown begins in Start.
  Step();  // Start
  // Half the bar after 15 s means a default limit of 30 s. The next checks fall on both sides of
  // it, at 29.9 s and 30.05 s.
  AdvanceGameTime(15.f);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.01f) << "the bar runs down evenly";
  AdvanceGameTime(14.9f);
  EXPECT_EQ(ProgressionCount("fail"), 0);
  EXPECT_GT(bar->fillAmount(), 0.f);
  AdvanceGameTime(0.15f);
  EXPECT_EQ(ProgressionCount("fail"), 1);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
}

TEST_F(Hud, AWinStopsTheTimerFromFailingThoughTheBarRunsOn) {
  auto* timer = Add<LevelWithTimer>(Make("timer"));
  auto* bar = Add<Image>(Make("bar"));
  timer->_sliderImage = bar;
  Step();
  AdvanceGameTime(10.f);
  GameEventHandler::RaiseOnLevelFinish();
  // 20 s of 30 have now passed, so about a third of the bar is left.
  AdvanceGameTime(10.f);
  EXPECT_GT(bar->fillAmount(), 0.f);
  EXPECT_LT(bar->fillAmount(), 0.5f) << "the bar runs on";
  // 31 s in total: past the limit, where a timer that ignored the win would have failed the level.
  AdvanceGameTime(11.f);
  EXPECT_EQ(ProgressionCount("fail"), 0);
}

TEST_F(Hud, TheTimerRunsWithoutABarAndDiesWithItsLevel) {
  auto* timer = Add<LevelWithTimer>(Make("timer"));
  // Set before the first frame, so that Start works with the short limit.
  timer->_levelMaxTime = 5.f;
  Step();
  AdvanceGameTime(5.1f);
  EXPECT_EQ(ProgressionCount("fail"), 1) << "no bar, still a time limit";

  GameObject* second = Make("second timer");
  Add<LevelWithTimer>(second)->_levelMaxTime = 5.f;
  Step();
  AdvanceGameTime(2.f);
  Object::Destroy(second);  // the level reloads: its timer must not fail the new attempt
  // The second timer would have run out 5 s after its start. It was destroyed at 2 s and the check
  // comes at 6 s, so the count must still be the 1 left by the first timer.
  AdvanceGameTime(4.f);
  EXPECT_EQ(ProgressionCount("fail"), 1);
}

// Adds a build list of two empty scenes, which gives the buttons somewhere to go when they leave
// the level.
class NextButtons : public Hud {
 protected:
  void SetUp() override {
    Hud::SetUp();
    SetBuildList({{"level", [](Scene) {}}, {"age_increase", [](Scene) {}}});
  }
  NextLevelButtons* MakeButtons() {
    Add<SceneLoader>(Make("loader"));
    GameObject* root = Make("next");
    // Kept inactive until the buttons are assigned and the coin counter exists, so that nothing
    // run on activation meets half-built objects.
    root->SetActive(false);
    auto* next = Add<NextLevelButtons>(root);
    // The tests click by object name, so this name and NextLevelBtn must match the strings passed
    // to ClickButton.
    GameObject* multiply = Make("MultiplyCoinsBtn", &root->transform());
    Add<CanvasGroup>(multiply);
    next->_multiplyCoinsOnFinish = Add<Button>(multiply);
    GameObject* skip = Make("NextLevelBtn", &root->transform());
    Add<CanvasGroup>(skip);
    next->_skipMultiPlyOnFinish = Add<Button>(skip);
    // Coins are paid through an event that only an active counter applies; without this object the
    // balance would stay where it was.
    Add<CoinCounter>(Make("coins"));
    root->SetActive(true);
    next->Show();
    return next;
  }
};

TEST_F(NextButtons, TheInterstitialComesFromTheRemoteLevelOn) {
  struct Case {
    const char* remote;  // null: no remote value arrived
    int level;
    bool interstitial;
  };
  // With no remote value, or one that is not a number, the interstitial starts at level 3. A
  // numeric value moves that point: with "5", level 4 shows none and level 5 does. The null cases
  // must stay first, since a remote value once set is not taken back in this loop.
  for (Case c : {Case{nullptr, 2, false}, Case{nullptr, 3, true}, Case{"3", 2, false}, Case{"3", 3, true},
                 Case{"5", 4, false}, Case{"5", 5, true}, Case{"three", 2, false}, Case{"three", 3, true}}) {
    SCOPED_TRACE(testing::Message() << "level_ads=" << (c.remote ? c.remote : "(none)") << " L=" << c.level);
    if (c.remote) ServiceHost::Get().progression().SetRemoteConfig("level_ads", c.remote);
    PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, c.level);
    // The balance, the level and the recorded placements outlast a case, so they are reset;
    // otherwise the 20 coins and the single placement could not be checked.
    PlayerPrefs::SetInt(ShopActivity::COINS_KEY, 0);
    ads_.interstitial.placements.clear();
    MakeButtons();
    // The buttons react at once, still transparent.
    ASSERT_TRUE(testsupport::ClickButton("NextLevelBtn"));
    EXPECT_EQ(ShopActivity::GetCoinsValue(), 20);
    EXPECT_EQ(ads_.interstitial.placements.size(), c.interstitial ? 1u : 0u);
    EXPECT_TRUE(SceneManager::loadPending()) << "the level is left whatever the remote value";
    // Lets the requested load go through before the next case builds its own buttons.
    Step();
  }
}

TEST_F(NextButtons, TheMultiplyButtonComesAfterTwoSecondsAndTheSkipTwoSecondsLater) {
  NextLevelButtons* next = MakeButtons();
  const auto alpha = [](const Ref<Button>& b) { return b->GetComponent<CanvasGroup>()->alpha(); };
  // Measured from Show: at 1.9 s nothing is visible, and at 2.55 s the first button has finished
  // its fade.
  AdvanceGameTime(1.9f);
  EXPECT_FLOAT_EQ(alpha(next->_multiplyCoinsOnFinish), 0.f);
  AdvanceGameTime(0.65f);  // 2 s wait, 0.5 s fade
  EXPECT_FLOAT_EQ(alpha(next->_multiplyCoinsOnFinish), 1.f);
  EXPECT_GT(next->_multiplyCoinsOnFinish->transform().localScale().x, 1.f) << "and pulses";
  // Now at 4.45 s. The skip's two seconds count from the end of the first fade at 2.5 s, so its
  // own fade runs from 4.5 s to 5 s and is complete at the last check, 5.05 s.
  AdvanceGameTime(1.9f);
  EXPECT_FLOAT_EQ(alpha(next->_skipMultiPlyOnFinish), 0.f) << "the skip waits two seconds more";
  AdvanceGameTime(0.6f);
  EXPECT_FLOAT_EQ(alpha(next->_skipMultiPlyOnFinish), 1.f);
}

TEST_F(NextButtons, MultiplyPaysAHundredWithoutWaitingForTheAd) {
  // With no ad ready, the click must still pay the coins and leave the level.
  ads_.rewarded.ready = false;
  MakeButtons();
  ASSERT_TRUE(testsupport::ClickButton("MultiplyCoinsBtn"));
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 100);
  EXPECT_TRUE(SceneManager::loadPending());
  ads_.rewarded.ready = true;
  Step();
  MakeButtons();
  ASSERT_TRUE(testsupport::ClickButton("MultiplyCoinsBtn"));
  // The list is not cleared between the two clicks, so a single entry also proves that the first
  // click, with no ad ready, showed nothing.
  EXPECT_EQ(ads_.rewarded.placements, std::vector<std::string>{"coin_multiply_on_finish"});
}

TEST_F(Hud, TheNamePanelTakesTheBoysPlaceholderAndKeepsTheEventIdFlat) {
  // Selects the boys' placeholder, which becomes the name when the field is left empty.
  PlayerSaver::SetProperty(PlayerSaver::SEX, 1);
  GameObject* panelGo = Make("panel");
  panelGo->SetActive(false);
  auto* panel = Add<CharacterNamePanel>(panelGo);
  auto* field = Add<InputField>(Make("field", &panelGo->transform()));
  panel->_nameField = field;
  panel->_placeHolderText = Add<Text>(Make("placeholder", &panelGo->transform()));
  panel->_applyNameBtn = Add<Button>(Make("apply", &panelGo->transform()));
  int chosen = 0;
  // The address of the local counter serves as the key for unsubscribing. The handler must be
  // removed before the test ends, because it writes to that local.
  GameEventHandler::onChooseName.Subscribe(this, &chosen, [&chosen] { ++chosen; });
  panel->Show();
  ASSERT_TRUE(testsupport::ClickButton("apply"));
  EXPECT_EQ(PlayerSaver::GetStringProperty(PlayerSaver::NAME), "Jonh");
  EXPECT_EQ(field->text(), "Jonh");
  EXPECT_EQ(chosen, 1);
  GameEventHandler::onChooseName.Unsubscribe(this, &chosen);

  // A typed name is the name, and the design event's id.
  AdvanceGameTime(0.6f);
  // The panel closes after a short delay, so it must be seen to be gone before it is shown a
  // second time.
  ASSERT_FALSE(panelGo->activeSelf());
  panel->Show();
  field->SetText("Robin");
  ASSERT_TRUE(testsupport::ClickButton("apply"));
  EXPECT_EQ(PlayerSaver::GetStringProperty(PlayerSaver::NAME), "Robin");
  const auto design = ServiceHost::Get().recorder().Calls("progression", "design");
  ASSERT_FALSE(design.empty());
  EXPECT_EQ(design.back().Field("event_id")->AsText(), "Robin");

  // Colons are dropped from the id, and so is the line break below, while the accented letter
  // stays. Long names are cut to 32 characters.
  EXPECT_EQ(CharacterNamePanel::NameEventId("Ann:a:b"), "Annab");
  EXPECT_EQ(CharacterNamePanel::NameEventId("Zoë\n"), "Zoë");
  EXPECT_EQ(CharacterNamePanel::NameEventId(std::string(40, 'x')), std::string(32, 'x'));
}

TEST_F(Hud, TheParentsTakeTheLooksAtAWin) {
  // The saver does its copying on the level finish event, so it has to exist before that is
  // raised.
  Add<FinishGameSAver>(Make("saver"));
  PlayerSaver::SetProperty(PlayerSaver::SEX, 1);
  PlayerSaver::SetProperty(PlayerSaver::PAIR_EYE_COLOR, 1);
  EXPECT_FALSE(PlayerPrefs::HasKey(PlayerSaver::PARENT_SEX)) << "absent until the first finish";
  GameEventHandler::RaiseOnLevelFinish();
  EXPECT_EQ(PlayerSaver::GetProperty(PlayerSaver::PARENT_SEX), 1);
  EXPECT_EQ(PlayerSaver::GetProperty(PlayerSaver::PARENT_PAIR_EYE), 1);
  // No skin was ever stored for the child, yet the parent's key is written, with the value 0.
  EXPECT_TRUE(PlayerPrefs::HasKey(PlayerSaver::PARENT_SKIN)) << "absent sources copy as 0";
  EXPECT_EQ(PlayerSaver::GetProperty(PlayerSaver::PARENT_SKIN), 0);
}

TEST_F(Hud, ThePathEndJumpsOntoTheFinishAndWins) {
  AnimatorController controller;
  controller._parameters = {{"Run", AnimatorControllerParameterType::Bool},
                            {"Win", AnimatorControllerParameterType::Trigger}};
  GameObject* runner = Make("runner");
  auto* animator = Add<Animator>(runner);
  animator->SetRuntimeAnimatorController(&controller);
  // Running from the start, so that the false checked after the finish is the finisher's doing.
  animator->SetBool("Run", true);
  auto* follower = Add<SplineFollower>(runner);
  auto* finish = Add<TestFinish>(runner);
  GameObject* point = Make("finish point", nullptr, {0, 0, 30});
  // Turned by 180 degrees, so the test can tell that the character takes over the point's rotation
  // as well as its position.
  point->transform().SetEulerAngles({0, 180, 0});
  finish->_finishPoint = &point->transform();
  int finishes = 0;
  GameEventHandler::onLevelFinished.Subscribe(this, &finishes, [&finishes] { ++finishes; });
  Step();
  // The finish call is made directly here, so the component itself has to check that its object is
  // active; a plain method call is not held back by an inactive object.
  runner->SetActive(false);
  finish->FinishLevel();
  EXPECT_EQ(finishes, 0) << "an inactive finisher does nothing";
  runner->SetActive(true);
  finish->FinishLevel();
  GameEventHandler::onLevelFinished.Unsubscribe(this, &finishes);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(follower->follow()) << "the path no longer carries the character";
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_TRUE(animator->GetBool("Win"));
  // The jump is a timed move: the win is reported at once, but the runner reaches the point only
  // about a second later.
  AdvanceGameTime(1.05f);
  EXPECT_NEAR(glm::length(runner->transform().position() - Vector3(0, 0, 30)), 0.f, 1e-3f);
  EXPECT_NEAR(runner->transform().eulerAngles().y, 180.f, 0.1f);
}

TEST_F(Hud, AnAgeScreenCharacterStandsStill) {
  AnimatorController controller;
  controller._parameters = {{"Run", AnimatorControllerParameterType::Bool}};
  GameObject* character = Make("character");
  auto* animator = Add<Animator>(character);
  animator->SetRuntimeAnimatorController(&controller);
  // Set to true first, since a flag that starts out false would prove nothing.
  animator->SetBool("Run", true);
  Add<AgeLEvelAnimatios>(character);
  Step();
  EXPECT_FALSE(animator->GetBool("Run"));
}

TEST_F(Hud, AWinRunsTheSceneActionsAndEffects) {
  GameObject* go = Make("finish");
  auto* manager = Add<FinishManager>(go);
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  // Entry 1 is left without calls on purpose; entry 2 shows that the loop goes on past it.
  manager->_finishEvents.resize(3);
  manager->_finishEvents[0].calls.push_back({a, "SetActive", false});
  manager->_finishEvents[2].calls.push_back({b, "SetActive", false});
  auto* effects = Add<FinishEffects>(go);
  auto* confetti = Add<ParticleSystem>(Make("confetti"));
  confetti->Stop();  // it woke playing
  // The null stands for an unassigned slot in the scene and must not stop the win.
  effects->_finishEffects = {confetti, nullptr};
  GameEventHandler::RaiseOnLevelFinish();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf()) << "an empty entry is skipped, the next still runs";
  EXPECT_TRUE(confetti->isPlaying());
}

// Fixture for the coin counter and what feeds it. Coins reach the balance through events, and the
// counter is what writes them to the store, so a test that expects a changed balance calls
// MakeCounter first.
class Coins : public testsupport::EngineTest {
 protected:
  CoinCounter* MakeCounter() {
    GameObject* go = Make("counter");
    counter_ = Add<CoinCounter>(go);
    counter_->_cointCounter = label_ = Add<Text>(Make("label", &go->transform()));
    counter_->_coinCounterImage = icon_ = Add<RectTransform>(Make("icon", &go->transform()));
    auto* pivot = Add<RectTransform>(Make("pivot", &go->transform()));
    // The point that flying coins head for, in anchored coordinates; the flight test compares
    // against the same numbers.
    pivot->SetAnchoredPosition({300, 860});
    counter_->_coinPivot = pivot;
    GameObject* coin = Make("coin template", &go->transform());
    Add<RectTransform>(coin);
    counter_->_coinTemplate = Add<Image>(coin);
    // A copy of an inactive object is inactive too, so the counter has to switch each flying coin
    // on.
    coin->SetActive(false);
    return counter_;
  }
  CoinCounter* counter_ = nullptr;
  Text* label_ = nullptr;
  RectTransform* icon_ = nullptr;
};

TEST_F(Coins, PickedCoinsFlyAndAddOneEachOnLanding) {
  MakeCounter();
  Step();
  EXPECT_EQ(label_->text(), "0");
  CoinEventHandler::RaiseOnMoveCoin({100, 100, 0});
  // Label, icon, pivot and template make four children, so the fifth, at index 4, is the flying
  // copy.
  ASSERT_EQ(counter_->transform().childCount(), 5);
  const Transform& flying = *counter_->transform().GetChild(4);
  EXPECT_TRUE(flying.gameObject().activeSelf()) << "a copy of the hidden template";
  // The gaps between launches make the coins land one after another, which lets the checks below
  // read the balance as 1, 2 and 3.
  Step(6);
  CoinEventHandler::RaiseOnMoveCoin({200, 100, 0});
  Step(6);
  CoinEventHandler::RaiseOnMoveCoin({300, 100, 0});
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 0) << "nothing before the first landing";
  AdvanceGameTime(0.28f);  // the first coin is nearly there, at half its size
  EXPECT_NEAR(glm::length(flying.gameObject().GetComponent<RectTransform>()->anchoredPosition() - Vector2(300, 860)),
              0.f, 15.f);
  EXPECT_NEAR(flying.localScale().x, 0.5f, 0.02f);
  // Crosses the first landing only; the two waits after it each let one more coin land.
  AdvanceGameTime(0.07f);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 1);
  EXPECT_GT(icon_->transform().localScale().x, 1.f) << "the icon pulses at each landing";
  AdvanceGameTime(0.1f);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 2);
  AdvanceGameTime(0.2f);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 3);
  EXPECT_EQ(label_->text(), "3");
  // Destroying an object takes effect at the end of a frame, so one more is needed before the
  // children are back to four.
  Step();
  EXPECT_EQ(counter_->transform().childCount(), 4) << "the flying copies are gone";
}

TEST_F(Coins, TheBalanceMayGoBelowZeroAndIsComputedFromTheStore) {
  PlayerPrefs::SetInt(ShopActivity::COINS_KEY, 45);
  MakeCounter();
  label_->SetText("999");  // the scene's placeholder, before the counter starts
  // 45 - 250 = -205: worked out from the stored balance and not from the label's 999, and not
  // stopped at zero. No frame has run yet, so the counter must take events from the moment it is
  // enabled.
  CoinEventHandler::RaiseOnUpdateCoinValue(-250);
  EXPECT_EQ(label_->text(), "-205");
  EXPECT_EQ(ShopActivity::GetCoinsValue(), -205);

  // An inactive counter applies nothing; enabled again, it applies each change once.
  counter_->gameObject().SetActive(false);
  CoinEventHandler::RaiseOnUpdateCoinValue(100);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), -205);
  EXPECT_EQ(label_->text(), "-205");
  counter_->gameObject().SetActive(true);
  // -205 + 10 = -195. A handler subscribed twice after the disabling and enabling would give -185.
  CoinEventHandler::RaiseOnUpdateCoinValue(10);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), -195);
  EXPECT_EQ(label_->text(), "-195");

  // Destroyed at once rather than at the end of the frame, so the event on the next line already
  // finds no counter.
  Object::DestroyImmediate(&counter_->gameObject());
  CoinEventHandler::RaiseOnUpdateCoinValue(100);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), -195) << "no counter, no change";
}

TEST_F(Coins, ACoinCountsOnceForTheCharacterOnly) {
  MakeCounter();
  GameObject* coinGo = Make("coin");
  auto* collider = Add<BoxCollider>(coinGo);
  auto* coin = Add<Coin>(coinGo);
  auto* sparkle = Add<ParticleSystem>(Make("sparkle", &coinGo->transform()));
  sparkle->Stop();
  GameObject* sounds = Make("sounds");
  // Held inactive until play-on-awake is off and the clip is set, so that a playing source later
  // on can only come from the coin.
  sounds->SetActive(false);
  Add<AudioSource>(sounds)->_playOnAwake = false;
  auto* soundManager = Add<SoundManager>(sounds);
  AudioClip coinClip;
  soundManager->_coin = &coinClip;
  sounds->SetActive(true);
  Step();
  GameObject* stranger = Make("stranger");
  // This object has a collider but no character component, so the coin must ignore it and stay
  // available.
  coin->OnTriggerEnter(*Add<BoxCollider>(stranger));
  EXPECT_FALSE(coin->picked());
  GameObject* player = Make("player");
  Add<BaseTypeController>(player);
  auto* playerCollider = Add<BoxCollider>(player);
  int moves = 0;
  CoinEventHandler::onMoveCoin.Subscribe(this, &moves, [&moves](Vector3) { ++moves; });
  coin->OnTriggerEnter(*playerCollider);
  // Destroy is deferred, so the coin still exists here and must remember that it was picked; a
  // second move event would pay two coins.
  coin->OnTriggerEnter(*playerCollider);  // a second contact before the destroy takes effect
  CoinEventHandler::onMoveCoin.Unsubscribe(this, &moves);
  EXPECT_EQ(moves, 1);
  EXPECT_FALSE(collider->enabled());
  EXPECT_TRUE(sparkle->isPlaying());
  // The sparkle is a child of the coin and would be destroyed with it, so it is detached first.
  EXPECT_EQ(sparkle->transform().parent(), nullptr) << "the sparkle stays when the coin goes";
  EXPECT_EQ(soundManager->audioSource()->clip().get(), &coinClip);
  EXPECT_TRUE(soundManager->audioSource()->isPlaying());
  // Long enough for the coin to fly to the counter, where the balance goes up, and for the picked
  // object to be removed.
  AdvanceGameTime(0.6f);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 1);
  EXPECT_EQ(GameObject::Find("coin"), nullptr);

  // A stack ball rolling through a coin picks it up too.
  GameObject* second = Make("second coin");
  Add<BoxCollider>(second);
  auto* secondCoin = Add<Coin>(second);
  Step();
  GameObject* ball = Make("ball");
  Add<StackCollectable>(ball);
  // The ball has no character component; its StackCollectable is enough for the coin to accept it.
  secondCoin->OnTriggerEnter(*Add<BoxCollider>(ball));
  EXPECT_TRUE(secondCoin->picked());
  AdvanceGameTime(0.6f);
  EXPECT_EQ(ShopActivity::GetCoinsValue(), 2);
}

TEST_F(Coins, TheGiftBarMovesAQuarterFromTheStoredProgress) {
  // The bar starts from this stored value and goes up by 0.25, which lands exactly on the full 1.
  PlayerPrefs::SetFloat(ShopActivity::FILL_KEY, 0.75f);
  GameObject* go = Make("gift");
  auto* gift = Add<GiftFillImage>(go);
  gift->_giftFillProgress = Add<Image>(Make("bar", &go->transform()));
  gift->_giftFillText = Add<Text>(Make("percent", &go->transform()));
  gift->_giftRoot = Add<RectTransform>(Make("root", &go->transform()));
  gift->Show();
  EXPECT_EQ(gift->_giftFillText->text(), "75");
  // Already the final amount, although the text still shows the starting 75.
  EXPECT_FLOAT_EQ(gift->GiftFillAmount(), 1.f) << "where the bar is heading";
  // The gift shakes while it fills.
  float shake = 0.f;
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    const float z = gift->_giftRoot->transform().eulerAngles().z;
    // Euler angles read from 0 to 360, so a tilt of -3 degrees comes back as 357. Taking the
    // smaller of z and 360 - z gives 3, the size of the swing on either side.
    shake = std::max(shake, std::min(z, 360.f - z));
  }
  EXPECT_GT(shake, 0.5f);
  AdvanceGameTime(0.05f);
  EXPECT_FLOAT_EQ(gift->_giftFillProgress->fillAmount(), 1.f);
  EXPECT_EQ(gift->_giftFillText->text(), "100");
  // As a float, 0.7 is slightly below 0.7, so cutting off the exact product with 100 would give
  // 69.
  EXPECT_EQ(GiftFillImage::Percent(0.7f), 70);
}

TEST_F(Coins, TheGiftIsAlwaysAnItemStillLocked) {
  GameObject* go = Make("gift buttons");
  auto* buttons = Add<GiftOpenButtons>(go);
  // Item types run from 1 to 9 while list positions run from 0, so leaving types 5 and 8 locked
  // leaves positions 4 and 7 to give.
  for (int i = 1; i <= 9; ++i) {
    GameObject* item = Make("item", &go->transform());
    auto* m = Add<MenuShopItem>(item);
    m->_itemType = static_cast<ItemType>(i);
    buttons->_menuShopItems.push_back(m);
    if (i != 5 && i != 8) ShopActivity::UnlockItem(static_cast<ItemType>(i));
  }
  // The pick is random, so one draw could be right by luck; repeating it makes a wrong choice
  // likely to show.
  for (int draw = 0; draw < 20; ++draw) {
    buttons->ShowGift();
    // The list holds the positions of the items that are still locked. It is rebuilt on each call;
    // if it were only added to, it would grow with every draw.
    EXPECT_EQ(buttons->unlockedItems(), (std::vector<int>{4, 7}));
    EXPECT_TRUE(buttons->randomNumber() == 4 || buttons->randomNumber() == 7) << buttons->randomNumber();
  }
  // These two were the last locked items. With an empty list there is no position to draw, and -1
  // marks that.
  ShopActivity::UnlockItem(ItemType::Crown);
  ShopActivity::UnlockItem(ItemType::DevilHat);
  buttons->ShowGift();
  EXPECT_EQ(buttons->randomNumber(), -1) << "nothing left to give";
}

}  // namespace
