/*
 * Runs an interview as a loop carried by tween callbacks. SetTextValues() loads a question and
 * arms both buttons, LevelAnimation() reveals them, a tap reaches OnAnswer(), and HideAll()
 * advances order and, once the panel has shrunk, either starts the next round or calls
 * EndInterview(). The rounds share order, which picks the question, and _progress, which is
 * compared with the pass mark at the end. Callbacks that use the component hold an engine::Ref to
 * it and test it first.
 */
#include "levels/answers/BabyLevelControll.h"

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "levels/answers/AnswerPanel.h"
#include "levels/answers/AnswerTerms.h"
#include "levels/common/LevelActors.h"
#include "platform/core/Reflection.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;
using engine::LocalizationManager;

namespace {
std::string ActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }
}  // namespace

void BabyLevelControll::Start() {
  LevelActors::SetBool(_actorAnimators, AnimatorParameter::Run, false);
  SetTextValues(order);
  LevelAnimation();
  effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
}

// A missing chooser counts as zero questions, so the range check in SetTextValues() also guards
// its later dereference of chooser. The cast to int keeps comparisons with question signed.
int BabyLevelControll::QuestionCount() const { return chooser ? static_cast<int>(chooser->choosers.size()) : 0; }

void BabyLevelControll::SetTextValues(int question) {
  if (question < 0 || question >= QuestionCount()) {
    engine::Debug::LogError(gameObject().name() + ": BabyLevelControll has no question " + std::to_string(question) +
                            (chooser ? " in its chooser" : " (no chooser set)"));
    return;
  }
  // The term is built from the scene name and question index; the ActorQuestion and Answer texts
  // are not read here. An empty term leaves the bubble text as it was.
  const std::string term = AnswerTerms::InterviewQuestion(ActiveSceneName(), question);
  if (_actorText && !term.empty()) _actorText->SetText(LocalizationManager::GetTranslation(term));
  if (_firstAnswer) _firstAnswer->SetText(LocalizationManager::GetTranslation(AnswerTerms::YES_BTN));
  if (_secondAnswer) _secondAnswer->SetText(LocalizationManager::GetTranslation(AnswerTerms::NO_BTN));

  const ChooserData& data = chooser->choosers[static_cast<std::size_t>(question)];
  engine::Ref<BabyLevelControll> self(this);
  // The lambda keeps question by value because HideAll() moves order on while the answer is still
  // being handled.
  AnswerPanel::ListenForAnswers<::AnswerMenu>(_firstAnswerBack, _secondAnswerBack, data.FirstAnswer, data.SecondAnswer,
                                              [self, question](const ::AnswerMenu& answer) {
                                                if (self) self->OnAnswer(question, answer);
                                              });
}

void BabyLevelControll::LevelAnimation() {
  tw::Sequence sequence = tw::Sequence::Create();
  engine::Ref<BabyLevelControll> self(this);
  sequence.SetTarget(this).AppendInterval(kShowDelay).AppendCallback([self] {
    if (self) LevelActors::Trigger(self->_actorAnimators, "Talk");
  });
  // Two separate appends bring the bubble in before the buttons: with the default 0.5 s per scale,
  // the buttons reach full size about 4 s after the call (3 + 0.5 + 0.5).
  AnswerPanel::AppendScaleTogether(sequence, {AnswerPanel::BubbleOf(_actorText)}, 1.f, _animationSpeed);
  AnswerPanel::AppendScaleTogether(sequence,
                                   {AnswerPanel::ButtonOf(_firstAnswerBack), AnswerPanel::ButtonOf(_secondAnswerBack)},
                                   1.f, _animationSpeed);
}

void BabyLevelControll::OnAnswer(int question, const ::AnswerMenu& answer) {
  LevelActors::Trigger(_pairAnimators, "Answer");
  if (const engine::GameObject* prop = answer.ObjectToCreate.get()) {
    engine::GameObject* copy = engine::Instantiate(*prop, prop->transform().position(), prop->transform().rotation());
    if (copy) {
      copy->SetActive(true);
      AnswerPanel::PopIn(copy->transform(), _animationSpeed);
      if (_starParticles) {
        _starParticles->transform().SetPosition(copy->transform().position());
        _starParticles->Play();
      }
    }
  }
  // Listeners go before the panel starts to shrink: a second tap during the scale-out would
  // otherwise score again and advance order twice. SetTextValues() attaches new ones for the next
  // question.
  AnswerPanel::StopListening(_firstAnswerBack, _secondAnswerBack);
  HideAll();
  // This uses the question parameter, since HideAll() has already incremented order. With five
  // questions, question 4 is the last (4 + 1 == 5); Clap and Sad are then skipped, and
  // EndInterview() sends Win or Fail to the same animators.
  const bool last = question + 1 == QuestionCount();
  if (answer.IsRightAnswer) {
    _progress += kRightScore;
    PickEventHandler::RaiseOnPickObject(ObjectType::Right, kRightScore);
    if (!last) LevelActors::Trigger(_actorAnimators, "Clap");
    LevelActors::PlayEffect(effectsContainer, kRightEffect);
  } else {
    if (!last) LevelActors::Trigger(_actorAnimators, "Sad");
    LevelActors::PlayEffect(effectsContainer, kWrongEffect);
  }
}

void BabyLevelControll::HideAll() {
  tw::Sequence sequence = tw::Sequence::Create();
  sequence.SetTarget(this);
  AnswerPanel::AppendScaleTogether(sequence,
                                   {AnswerPanel::BubbleOf(_actorText), AnswerPanel::ButtonOf(_firstAnswerBack),
                                    AnswerPanel::ButtonOf(_secondAnswerBack)},
                                   0.f, _animationSpeed);
  // Advancing here, before the scale-out ends, means the completion callback sees the next index:
  // after question 4 of five, order is 5 and EndInterview() runs.
  ++order;
  engine::Ref<BabyLevelControll> self(this);
  sequence.OnComplete([self] {
    if (!self) return;
    if (self->order < self->QuestionCount()) {
      self->SetTextValues(self->order);
      self->LevelAnimation();
    } else {
      self->EndInterview();
    }
  });
}

void BabyLevelControll::EndInterview() {
  // Two right answers give 0.4 and fail, three give 0.6 and pass, provided _progress started at 0;
  // it is a configured field.
  if (_progress > kPassMark) {
    LevelActors::Trigger(_actorAnimators, AnimatorParameter::Win);
    LevelActors::Trigger(_pairAnimators, AnimatorParameter::Win);
    tw::Sequence::Create().SetTarget(this).AppendInterval(kWinDelay).AppendCallback(
        [] { GameEventHandler::RaiseOnLevelFinish(); });
    return;
  }
  LevelActors::Trigger(_pairAnimators, AnimatorParameter::Fail);
  LevelActors::Trigger(_actorAnimators, AnimatorParameter::Fail);
  engine::Ref<BabyLevelControll> self(this);
  tw::Sequence::Create().SetTarget(this).AppendInterval(kLoseDelay).AppendCallback([self] {
    if (!self) return;
    const std::string scene = ActiveSceneName();
    const std::string term = AnswerTerms::InterviewFinish(scene);
    // HideAll() left the bubble at scale 0, so the closing text is swapped in unseen and can
    // appear only with the scale-up below.
    if (self->_actorText && !term.empty()) self->_actorText->SetText(LocalizationManager::GetTranslation(term));
    if (scene == AnswerTerms::LESSON_TEACHER) {
      // A lesson is never failed: the teacher has the last word and the level goes on.
      GameEventHandler::RaiseOnLevelFinish();
      return;
    }
    engine::Transform* bubble = AnswerPanel::BubbleOf(self->_actorText);
    // The failure event otherwise waits for the bubble's tween to complete, so without a bubble it
    // is raised here, or the level would never end.
    if (!bubble) {
      GameEventHandler::RaiseOnLevelFailed();
      return;
    }
    tw::DOScale(*bubble, 1.f, self->_animationSpeed).SetEase(tw::Ease::Linear).OnComplete([] {
      GameEventHandler::RaiseOnLevelFailed();
    });
  });
}

ENGINE_COMPONENT(BabyLevelControll) {
  Field("_actorAnimators", &BabyLevelControll::_actorAnimators);
  Field("chooser", &BabyLevelControll::chooser);
  Field("_actorText", &BabyLevelControll::_actorText);
  Field("_pairAnimators", &BabyLevelControll::_pairAnimators);
  Field("_firstAnswer", &BabyLevelControll::_firstAnswer);
  Field("_secondAnswer", &BabyLevelControll::_secondAnswer);
  Field("_firstAnswerBack", &BabyLevelControll::_firstAnswerBack);
  Field("_secondAnswerBack", &BabyLevelControll::_secondAnswerBack);
  Field("_starParticles", &BabyLevelControll::_starParticles);
  Field("_animationSpeed", &BabyLevelControll::_animationSpeed);
  Field("order", &BabyLevelControll::order);
  Field("_progress", &BabyLevelControll::_progress);
}
