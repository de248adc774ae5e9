// The question-and-answer levels: the baby's answers (Answers::BabyController) and the yes/no
// interviews (BabyLevelControll): one answer per question, the finish after the last one, the pass
// mark, the scene's terms.
#include "LevelTest.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "levels/answers/BabyController.h"
#include "levels/answers/BabyLevelControll.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using namespace engine;
using leveltest::Heard;

// A speech bubble (scaled out) with its label two levels down, as the scenes build them.
Text* BubbleLabel(GameObject* bubble) {
  bubble->transform().SetLocalScale({0, 0, 0});
  // Tests get from a label back to its bubble by going up two parents, so this level in between
  // has to stay.
  GameObject* frame = GameObject::Create("Frame", &bubble->transform());
  return GameObject::Create("Label", &frame->transform())->AddComponent<Text>();
}

// Builds a button that starts scaled to zero, as one not yet asked about. The label comes back
// through the reference, so the caller's pointer is valid only after the call.
Button* AnswerButton(const std::string& name, Text*& label) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetLocalScale({0, 0, 0});
  label = GameObject::Create("Label", &go->transform())->AddComponent<Text>();
  return go->AddComponent<Button>();
}

// Common ground of both kinds of level: tests tap through AnswerWith, which waits until a question
// is really open, and read the outcome from the recorded events.
class AnswersTest : public leveltest::LevelTest {
 protected:
  void TearDown() override {
    // The loaded terms are shared by the whole process; left in place, they would replace the bare
    // term names that other tests expect to see.
    LocalizationManager::ClearTables();
    LevelTest::TearDown();
  }

  // Waits for the next question's button to have scaled in, then taps it; false if it never showed.
  bool AnswerWith(Button* button) {
    // Both conditions are needed. An answered button can still be full size before it hides, but
    // it has no listener; a button still growing must not count as shown. Together they pick out
    // the next question.
    auto asking = [&] { return button->onClick.listenerCount() > 0 && button->transform().localScale().x >= 1.f; };
    if (!StepUntil(asking, 2000)) return false;
    return button->Click();
  }

  // These record from the start of the test and add up over all levels it plays, so a test that
  // plays several clears calls in between.
  Heard<> finished{GameEventHandler::onLevelFinished};
  Heard<> failed{GameEventHandler::onLevelFailed};
  Heard<ObjectType, float> picks{PickEventHandler::onPickObject};
};

// --- the baby's answers ---

class BabyAnswersTest : public AnswersTest {
 protected:
  // Two askers (and one off stage), two bubbles, `questions` questions whose first answer is wrong.
  Answers::BabyController* Level(int questions, GameObject* secondAnswerProp = nullptr) {
    mom = Actor("Mom");
    dad = Actor("Dad");
    offStage = Actor("Grandma");
    // Kept in the actor list but inactive, to show that the final cheer passes over actors who are
    // not on stage.
    offStage->gameObject().SetActive(false);
    GameObject* effects = Make("Effects");
    auto* container = Add<Effects::EffectsContainer>(effects);
    sadEffect = Add<ParticleSystem>(Make("Sad", &effects->transform()));
    happyEffect = Add<ParticleSystem>(Make("Happy", &effects->transform()));
    // Effects may already have a play on their count when they are created, so SadPlays and
    // HappyPlays report the difference from here.
    sadBefore = sadEffect->playCount();
    happyBefore = happyEffect->playCount();
    // The order matters, because the level picks an effect by index: 0 is the sad one and 1 the
    // happy one.
    container->_effects = {sadEffect, happyEffect};

    GameObject* go = Make("BabyAnswers");
    // The object stays inactive while its fields are filled, so the controller wakes only once
    // actors, labels and questions are all in place.
    go->SetActive(false);
    auto* c = Add<Answers::BabyController>(go);
    c->_actorAnimators = {mom, dad, offStage};
    c->_actorTexts = {BubbleLabel(Make("Bubble1")), BubbleLabel(Make("Bubble2"))};
    c->_firstAnswerBack = first = AnswerButton("First", firstLabel);
    c->_secondAnswerBack = second = AnswerButton("Second", secondLabel);
    // Set after the two AnswerButton calls, which are what fill in the label pointers.
    c->_firstAnswer = firstLabel;
    c->_secondAnswer = secondLabel;
    for (int q = 0; q < questions; ++q) {
      Answers::ChooserData d;
      d.ActorQuestion = {"Who is this?", "And that?"};
      d.FirstAnswer = {"Nope", false, nullptr};
      d.SecondAnswer = {"Mama", true, secondAnswerProp};
      c->choosers.push_back(d);
    }
    go->SetActive(true);
    Step();  // Start
    return c;
  }

  Animator *mom = nullptr, *dad = nullptr, *offStage = nullptr;
  ParticleSystem *sadEffect = nullptr, *happyEffect = nullptr;
  int sadBefore = 0, happyBefore = 0;
  int SadPlays() const { return sadEffect->playCount() - sadBefore; }
  int HappyPlays() const { return happyEffect->playCount() - happyBefore; }
  Button *first = nullptr, *second = nullptr;
  Text *firstLabel = nullptr, *secondLabel = nullptr;
};

// Three wrong answers in a row give three sad reactions, the last question included, each with the
// right-answer sound. The cheer comes with the last answer itself, and the finish follows after
// the pause.
TEST_F(BabyAnswersTest, WrongAnswersArePraisedTooAndTheLevelFinishesThreeSecondsAfterTheLast) {
  AudioSource* sounds = Sounds();
  Answers::BabyController* level = Level(3);
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    ASSERT_TRUE(AnswerWith(first));
    EXPECT_EQ(sounds->playCount(), q + 1) << "one sound per answer";
    EXPECT_EQ(sounds->clip().get(), rightAnswerClip()) << "the right-answer sound, for a wrong answer too";
    EXPECT_EQ(mom->TriggerCount("Sad"), q + 1);
    EXPECT_EQ(mom->TriggerCount("Clap"), 0);
    EXPECT_EQ(SadPlays(), q + 1);
    EXPECT_EQ(HappyPlays(), 0);
  }
  EXPECT_EQ(level->order, 3);
  EXPECT_EQ(mom->TriggerCount("Win"), 1);
  EXPECT_EQ(dad->TriggerCount("Win"), 1);
  EXPECT_EQ(offStage->TriggerCount("Win"), 0) << "only actors on stage cheer";

  // Checked on both sides of the three seconds: nothing at 2.95 s, the finish by 3.05 s. The five
  // seconds after that would show a second one.
  AdvanceGameTime(2.95f);
  EXPECT_EQ(finished.count(), 0);
  AdvanceGameTime(0.1f);
  EXPECT_EQ(finished.count(), 1);
  AdvanceGameTime(5.f);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(failed.count(), 0) << "the baby cannot fail";
  EXPECT_EQ(picks.count(), 0) << "the baby's answers leave the HUD bar alone";
  EXPECT_EQ(first->transform().localScale().x, 0.f) << "nothing is asked after the last question";
}

TEST_F(BabyAnswersTest, ASecondTapBeforeTheNextQuestionDoesNothing) {
  AudioSource* sounds = Sounds();
  Answers::BabyController* level = Level(2);
  ASSERT_TRUE(AnswerWith(second));
  EXPECT_EQ(level->order, 1);
  EXPECT_EQ(mom->TriggerCount("Clap"), 1);
  // Both buttons are tried, because an answer has to silence the other button as well as the
  // tapped one.
  for (Button* again : {second, first, second}) again->Click();
  Step();
  EXPECT_EQ(level->order, 1);
  EXPECT_EQ(sounds->playCount(), 1);
  // The sum covers both reactions, so a stray tap on the wrong answer would be noticed as much as
  // one on the right answer.
  EXPECT_EQ(mom->TriggerCount("Clap") + mom->TriggerCount("Sad"), 1);
  EXPECT_EQ(HappyPlays(), 1);

  // The next question listens again, once.
  ASSERT_TRUE(AnswerWith(first));
  // A repeated tap on the last question is the costly case: it would move order to 3, past the end
  // of the list, and cheer twice.
  first->Click();
  EXPECT_EQ(level->order, 2);
  EXPECT_EQ(mom->TriggerCount("Win"), 1);
  AdvanceGameTime(3.1f);
  EXPECT_EQ(finished.count(), 1);
}

// The samples are half a second apart and each falls in a different stage: at 2.25 s the first
// bubble grows, at 2.75 s the second, at 3.25 s the buttons. In each stage what comes next must
// still be at zero.
TEST_F(BabyAnswersTest, TheBubblesComeInOneAfterAnotherAfterTwoSecondsThenBothButtons) {
  Answers::BabyController* level = Level(1);
  // Up from the label through its frame to the bubble, which is the object that scales.
  Transform& bubble1 = *level->_actorTexts[0]->transform().parent()->parent();
  Transform& bubble2 = *level->_actorTexts[1]->transform().parent()->parent();
  AdvanceGameTime(1.95f);
  EXPECT_EQ(bubble1.localScale().x, 0.f);
  AdvanceGameTime(0.3f);  // 2.25 s
  EXPECT_GT(bubble1.localScale().x, 0.f);
  EXPECT_EQ(bubble2.localScale().x, 0.f) << "the second bubble waits for the first";
  AdvanceGameTime(0.5f);  // 2.75 s
  EXPECT_FLOAT_EQ(bubble1.localScale().x, 1.f);
  EXPECT_GT(bubble2.localScale().x, 0.f);
  EXPECT_EQ(first->transform().localScale().x, 0.f);
  AdvanceGameTime(0.5f);  // 3.25 s
  EXPECT_GT(first->transform().localScale().x, 0.f);
  EXPECT_FLOAT_EQ(first->transform().localScale().x, second->transform().localScale().x) << "together";
}

TEST_F(BabyAnswersTest, AChosenAnswersObjectPopsInAndAnAnswerWithoutOneShowsNothing) {
  GameObject* toy = Make("Toy");
  // Inactive to begin with, so that its appearance can only come from the chosen answer.
  toy->SetActive(false);
  Level(2, toy);
  ASSERT_TRUE(AnswerWith(first));
  EXPECT_FALSE(toy->activeSelf()) << "the first answer has no object";
  ASSERT_TRUE(AnswerWith(second));
  EXPECT_TRUE(toy->activeSelf());
  EXPECT_EQ(toy->transform().localScale().x, 0.f);
  AdvanceGameTime(0.18f);  // a third of the way: a bounce is near full size already
  // Steady growth would be at about a third of full size here, so the limit of 0.8 tells the
  // bounce from a plain scale.
  EXPECT_GT(toy->transform().localScale().x, 0.8f);
  AdvanceGameTime(0.42f);
  EXPECT_FLOAT_EQ(toy->transform().localScale().x, 1.f);
}

TEST_F(BabyAnswersTest, TheTermsNumberQuestionsAndBubblesFromOneWithoutLeadingZeros) {
  // Only two of the four terms of the first question are given, so translated and missing terms
  // are seen side by side.
  LocalizationManager::LoadTable(
      R"({"code":"en","name":"English","terms":{"actor_1_2":"Who am I?","answer_1_1":"Papa"}})", "test");
  Answers::BabyController* level = Level(12);
  EXPECT_EQ(level->_actorTexts[0]->text(), "actor_1_1") << "a missing term shows the term, not the editor text";
  EXPECT_EQ(level->_actorTexts[1]->text(), "Who am I?");
  EXPECT_EQ(firstLabel->text(), "Papa");
  EXPECT_EQ(secondLabel->text(), "answer_1_2");
  first->onClick.RemoveAllListeners();
  second->onClick.RemoveAllListeners();
  // The index counts from zero and the terms from one, so 9 must give actor_10_1 and actor_10_2.
  // Twelve questions make sure that the index exists.
  level->SetTextValues(9);
  EXPECT_EQ(level->_actorTexts[0]->text(), "actor_10_1");
  EXPECT_EQ(level->_actorTexts[1]->text(), "actor_10_2");
  EXPECT_EQ(firstLabel->text(), "answer_10_1");
  EXPECT_EQ(secondLabel->text(), "answer_10_2");
}

TEST_F(BabyAnswersTest, AQuestionWithTooFewBubbleTextsIsReportedAndStillAsked) {
  Answers::BabyController* level = Level(2);
  // Changed after the start, when the first question is already showing, so the shortage is met
  // only on moving to the second.
  level->choosers[1].ActorQuestion = {"Only one"};
  ASSERT_TRUE(AnswerWith(first));
  // The second bubble still gets its term, because the text is looked up by number and does not
  // depend on the missing entry.
  ASSERT_TRUE(StepUntil([&] { return level->_actorTexts[1]->text() == "actor_2_2"; }, 600));
  EXPECT_TRUE(log().Contains("BabyAnswers")) << "the error names the object";
  // The log counts questions from zero, so question 1 is the one whose terms begin with actor_2.
  EXPECT_TRUE(log().Contains("question 1 has 1 ActorQuestion entries for 2 bubbles"));
  EXPECT_TRUE(AnswerWith(second)) << "the question is asked all the same";
}

// --- the yes/no interviews ---

class InterviewTest : public AnswersTest {
 protected:
  // A scene of that name holding a five-question interview; rights[q] tells which button is right.
  void Interview(const std::string& scene, std::vector<bool> yesIsRight, GameObject* prop = nullptr) {
    // The level chooses its terms and its ending by the name of the scene, so each interview is a
    // real scene loaded by name. The builder runs only during LoadNow, hence the captures by
    // value, and it points the members at the new scene's objects each time.
    SetBuildList({{"boot", [](Scene) {}}, {scene, [this, yesIsRight, prop](Scene) {
                                             boss = Actor("Boss");
                                             me = Actor("Me");
                                             // Whatever was recorded for an earlier interview
                                             // belongs to a scene that is gone; Effects(2) starts
                                             // the list afresh.
                                             effects.clear();
                                             basePlays.clear();
                                             Effects(2);
                                             GameObject* stars = Make("Stars");
                                             // Inactive until _playOnAwake is off, so the stars do
                                             // not play on waking and playCount holds only the
                                             // plays caused by answers.
                                             stars->SetActive(false);
                                             star = Add<ParticleSystem>(stars);
                                             star->_playOnAwake = false;
                                             stars->SetActive(true);
                                             GameObject* go = Make("Interview");
                                             // The object is already active here, so the fields
                                             // below are set after the component is added; the
                                             // Start in the following step is what finds them
                                             // filled.
                                             auto* c = Add<BabyLevelControll>(go);
                                             c->_actorAnimators = {boss};
                                             c->_pairAnimators = {me};
                                             c->_actorText = bubbleLabel = BubbleLabel(Make("Bubble"));
                                             // Stays visible where the scene's name selects no
                                             // term, which lets the tests recognise that case.
                                             bubbleLabel->SetText("scene text");
                                             c->_firstAnswerBack = yes = AnswerButton("Yes", yesLabel);
                                             c->_secondAnswerBack = no = AnswerButton("No", noLabel);
                                             c->_firstAnswer = yesLabel;
                                             c->_secondAnswer = noLabel;
                                             c->_starParticles = star;
                                             // The questions belong to the test and the level
                                             // holds a bare pointer, so they have to last as long
                                             // as the level does.
                                             questions = std::make_unique<Chooser>();
                                             for (bool right : yesIsRight) {
                                               ChooserData d;
                                               d.ActorQuestion = {"?"};
                                               d.FirstAnswer = {"yes", right, prop};
                                               // Exactly one of the two buttons is right for each
                                               // question, and only yes ever carries the object.
                                               d.SecondAnswer = {"no", !right, nullptr};
                                               questions->choosers.push_back(d);
                                             }
                                             c->chooser = questions.get();
                                             level = c;
                                           }}});
    LoadNow(scene);
    Step();  // Start
  }

  std::unique_ptr<Chooser> questions;
  BabyLevelControll* level = nullptr;
  Animator *boss = nullptr, *me = nullptr;
  ParticleSystem* star = nullptr;
  Text *bubbleLabel = nullptr, *yesLabel = nullptr, *noLabel = nullptr;
  Button *yes = nullptr, *no = nullptr;
};

// The mark is three right of five, a progress of 0.6. Below it the interviews fail, while the
// lesson finishes with its closing line even at zero. A scene without a closing term keeps the
// text it had.
TEST_F(InterviewTest, ThreeRightAnswersOfFivePassAndTwoLoseExceptTheLessonWhichFinishes) {
  LocalizationManager::LoadTable(R"({"code":"en","name":"English","terms":{
      "boss_finish":"Sorry, no job.","date_cafe_finish":"Bye.","lesson_finish":"Study more!"}})",
                                 "test");
  struct Case {
    const char* scene;
    int rights;
    bool wins;           // the level finishes (rather than fails)
    // Null means that the text is not checked, as for the passes.
    const char* ending;  // the bubble's text once it is over
  } cases[] = {
      {"boss_interview", 3, true, nullptr},
      {"boss_interview", 2, false, "Sorry, no job."},
      {"date_cafe", 5, true, nullptr},
      {"date_cafe", 2, false, "Bye."},
      {"lesson_teacher", 0, true, "Study more!"},
      {"lesson_teacher", 2, true, "Study more!"},
      {"lesson_teacher", 3, true, nullptr},
      {"other_scene", 2, false, "scene text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << " with " << c.rights << " right");
    finished.calls.clear();
    failed.calls.clear();
    picks.calls.clear();
    Interview(c.scene, {true, true, true, true, true});
    // The right answers come first, so with c.rights at 2 questions 0 and 1 get yes and the other
    // three get no.
    for (int q = 0; q < 5; ++q) ASSERT_TRUE(AnswerWith(q < c.rights ? yes : no));
    EXPECT_EQ(picks.count(), c.rights) << "one HUD step per right answer, none for a wrong one";
    for (auto& [type, value] : picks.calls) {
      EXPECT_EQ(type, ObjectType::Right);
      // Each right answer is worth one question's share, 1 / 5 = 0.2; three of them bring Progress
      // to 0.6.
      EXPECT_FLOAT_EQ(value, 0.2f);
    }
    EXPECT_NEAR(level->Progress(), 0.2f * c.rights, 1e-5f);
    AdvanceGameTime(0.5f + 3.f + 0.6f);  // the hide, the longest pause, the bubble's return
    EXPECT_EQ(finished.count(), c.wins ? 1 : 0);
    EXPECT_EQ(failed.count(), c.wins ? 0 : 1);
    if (c.ending) {
      EXPECT_EQ(bubbleLabel->text(), c.ending);
    }
    // The animations follow the mark and not the event: a lesson with two right finishes, yet both
    // actors still play Fail.
    const bool passed = c.rights >= 3;
    EXPECT_EQ(me->TriggerCount("Win"), passed ? 1 : 0);
    EXPECT_EQ(me->TriggerCount("Fail"), passed ? 0 : 1);
    EXPECT_EQ(boss->TriggerCount("Fail"), passed ? 0 : 1);
    EXPECT_EQ(me->TriggerCount("Answer"), 5);
    // The last answer draws neither applause nor sadness: the ending speaks for itself.
    EXPECT_EQ(boss->TriggerCount("Clap") + boss->TriggerCount("Sad"), 4);
  }
}

// Counted from the last answer, the pass cheers between 0.45 and 0.55 s, when the hide ends, and
// finishes between 3.45 and 3.55 s, after three more seconds.
TEST_F(InterviewTest, TheEndingWaitsForTheHideAndItsPause) {
  Interview("boss_interview", {true, true, true, true, true});
  for (int q = 0; q < 4; ++q) ASSERT_TRUE(AnswerWith(yes));
  ASSERT_TRUE(AnswerWith(no));  // four right: a pass, decided when the last hide ends
  AdvanceGameTime(0.45f);
  EXPECT_EQ(boss->TriggerCount("Win"), 0);
  AdvanceGameTime(0.1f);
  EXPECT_EQ(boss->TriggerCount("Win"), 1);
  AdvanceGameTime(2.9f);
  EXPECT_EQ(finished.count(), 0);
  AdvanceGameTime(0.1f);
  EXPECT_EQ(finished.count(), 1);

  failed.calls.clear();
  Interview("date_cafe", {true, true, true, true, true});
  for (int q = 0; q < 5; ++q) ASSERT_TRUE(AnswerWith(no));
  // The failing path pauses for two seconds after the half-second hide: at 2.45 s the fifth
  // question still stands, at 2.55 s the closing line does, and the failure is raised by 3.05 s.
  // No table is loaded, so the terms themselves appear.
  AdvanceGameTime(0.5f + 1.95f);
  EXPECT_EQ(bubbleLabel->text(), "lover_5") << "the closing line comes after 2 s";
  AdvanceGameTime(0.1f);
  EXPECT_EQ(bubbleLabel->text(), "date_cafe_finish");
  EXPECT_EQ(failed.count(), 0) << "failed once the bubble is back";
  AdvanceGameTime(0.5f);
  EXPECT_EQ(failed.count(), 1);
}

TEST_F(InterviewTest, ASecondTapCountsNothingAndEachListenerAnswersItsOwnQuestion) {
  // Yes is right for the first question and wrong for the second, so a listener left over from the
  // first would show up as a second pick.
  Interview("boss_interview", {true, false, true, true, true});
  ASSERT_TRUE(AnswerWith(yes));
  // Straight after the answer, on both buttons: neither may add a pick, advance order or trigger
  // another Answer.
  yes->Click();
  no->Click();
  EXPECT_EQ(picks.count(), 1);
  EXPECT_EQ(level->order, 1);
  EXPECT_EQ(me->TriggerCount("Answer"), 1);
  EXPECT_EQ(Plays(1), 1) << "a right answer plays effect 1";
  EXPECT_EQ(Plays(0), 0);
  ASSERT_TRUE(AnswerWith(yes));  // question 2: yes is wrong
  EXPECT_EQ(picks.count(), 1);
  EXPECT_EQ(boss->TriggerCount("Sad"), 1);
  EXPECT_EQ(Plays(0), 1) << "a wrong one effect 0";
  EXPECT_EQ(Plays(1), 1);
}

TEST_F(InterviewTest, EachQuestionIsAskedThreeSecondsAfterItsTurnComes) {
  Interview("boss_interview", {true, true, true, true, true});
  // The bubble is two levels above its label; its scale shows whether a question is up.
  Transform& bubble = *bubbleLabel->transform().parent()->parent();
  for (int q = 0; q < 2; ++q) {
    SCOPED_TRACE(q);
    AdvanceGameTime(2.95f);
    EXPECT_EQ(boss->TriggerCount("Talk"), q);
    EXPECT_EQ(bubble.localScale().x, 0.f);
    AdvanceGameTime(0.1f);
    EXPECT_EQ(boss->TriggerCount("Talk"), q + 1);
    ASSERT_TRUE(AnswerWith(yes));
    // The next three seconds run from the end of the hide, so the loop waits for it before it
    // measures again.
    ASSERT_TRUE(StepUntil([&] { return bubble.localScale().x == 0.f; }, 600)) << "the answered question hides";
  }
}

// With no table loaded a label shows its term, which makes the choice readable. The unknown
// playground keeps the scene's bubble text but still gets the common button terms.
TEST_F(InterviewTest, TheSceneChoosesTheQuestionTermsAndTheTenthIsNumberTen) {
  struct Case {
    const char* scene;
    const char* first;
    const char* tenth;
  } cases[] = {{"boss_interview", "job_question_1", "job_question_10"},
               {"date_cafe", "lover_1", "lover_10"},
               {"lesson_teacher", "lesson_1", "lesson_10"},
               {"playground", "scene text", "scene text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Twelve questions, so that index 9 exists and the two-digit number can be checked.
    Interview(c.scene, std::vector<bool>(12, true));
    EXPECT_EQ(bubbleLabel->text(), c.first);
    EXPECT_EQ(yesLabel->text(), "yes_btn");
    EXPECT_EQ(noLabel->text(), "no_btn");
    level->SetTextValues(9);
    EXPECT_EQ(bubbleLabel->text(), c.tenth);
  }
}

TEST_F(InterviewTest, AnAnswersObjectIsCopiedWithStarsAndAnAnswerWithoutOnePlaysNone) {
  GameObject* gift = Make("Gift", nullptr, {1, 2, 3});
  // Interview loads a scene after this, and the object has to survive that load for the answers to
  // refer to it.
  DontDestroyOnLoad(gift);
  Interview("date_cafe", {true, true, true, true, true}, gift);
  // No has no object in any question, so a wrong answer here must leave the stars unplayed.
  ASSERT_TRUE(AnswerWith(no));
  EXPECT_EQ(star->playCount(), 0);
  ASSERT_TRUE(AnswerWith(yes));
  EXPECT_EQ(star->playCount(), 1);
  GameObject* copy = nullptr;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name().starts_with("Gift")) copy = root;
  ASSERT_NE(copy, nullptr) << "a copy in the level, the original left alone";
  EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
  // The stars are moved to the place of the object and do not play where they were created.
  EXPECT_EQ(star->transform().position(), (Vector3{1, 2, 3}));
  // The copy starts at zero and grows to full size within 0.6 s, so it is checked both before and
  // after that time.
  EXPECT_EQ(copy->transform().localScale().x, 0.f);
  AdvanceGameTime(0.6f);
  EXPECT_FLOAT_EQ(copy->transform().localScale().x, 1.f);
}

}  // namespace
