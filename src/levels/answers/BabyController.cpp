/*
 * Asks the questions in choosers one after another, with two answers to tap for each.
 * SetTextValues() fills the labels and attaches the answer listeners, LevelAnimation() scales the
 * bubbles and buttons in, and a tap arrives in OnAnswer(). That detaches the listeners, shows the
 * reaction and calls HideAll(), which moves order on and, once everything has shrunk, starts the
 * next question. Answering the last question also schedules the end of the level.
 */
#include "levels/answers/BabyController.h"

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "common/VibrationManager.h"
#include "levels/answers/AnswerPanel.h"
#include "levels/answers/AnswerTerms.h"
#include "levels/common/LevelActors.h"
#include "platform/core/Reflection.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/Tweens.h"
#include "settings/SoundManager.h"

namespace tw = engine::tween;
using engine::LocalizationManager;

namespace Answers {

void BabyController::Start() {
  SetTextValues(order);
  LevelAnimation();
  effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
}

// Follows the order of _actorTexts, which is therefore the order in which the bubbles appear. An
// entry is null when its label has no bubble.
std::vector<engine::Transform*> BabyController::Bubbles() const {
  std::vector<engine::Transform*> bubbles;
  for (const engine::Ref<engine::Text>& label : _actorTexts) bubbles.push_back(AnswerPanel::BubbleOf(label));
  return bubbles;
}

void BabyController::SetTextValues(int question) {
  // A bad index, or an empty choosers list, is only logged: labels and listeners stay as they
  // were.
  if (question < 0 || question >= static_cast<int>(choosers.size())) {
    engine::Debug::LogError(gameObject().name() + ": Answers::BabyController has no question " +
                            std::to_string(question) + " (choosers holds " + std::to_string(choosers.size()) + ")");
    return;
  }
  const ChooserData& data = choosers[static_cast<std::size_t>(question)];
  if (data.ActorQuestion.size() < _actorTexts.size())
    engine::Debug::LogError(gameObject().name() + ": question " + std::to_string(question) + " has " +
                            std::to_string(data.ActorQuestion.size()) + " ActorQuestion entries for " +
                            std::to_string(_actorTexts.size()) + " bubbles");
  // Terms are numbered by position in the list, from 1: question 0 and bubble 1 ask for
  // "actor_1_2". A missing label is skipped without shifting the numbers of those after it.
  for (std::size_t n = 0; n < _actorTexts.size(); ++n) {
    engine::Text* label = _actorTexts[n].get();
    if (!label) continue;
    if (n < data.ActorQuestion.size()) label->SetText(data.ActorQuestion[n]);
    label->SetText(LocalizationManager::GetTranslation(AnswerTerms::Actor(question, static_cast<int>(n))));
  }
  if (_firstAnswer) _firstAnswer->SetText(LocalizationManager::GetTranslation(AnswerTerms::Answer(question, 0)));
  if (_secondAnswer) _secondAnswer->SetText(LocalizationManager::GetTranslation(AnswerTerms::Answer(question, 1)));

  engine::Ref<BabyController> self(this);
  // The question number is captured by value, because order moves on while the old question is
  // still shrinking away.
  AnswerPanel::ListenForAnswers<Answers::AnswerMenu>(_firstAnswerBack, _secondAnswerBack, data.FirstAnswer,
                                                     data.SecondAnswer,
                                                     [self, question](const Answers::AnswerMenu& answer) {
                                                       if (self) self->OnAnswer(question, answer);
                                                     });
}

// The bubbles grow one after another, then both buttons together. _animationSpeed is a duration in
// seconds, so a larger value is slower: with two bubbles and 0.5, the buttons start 1 second after
// the opening delay and are full size at 1.5.
void BabyController::LevelAnimation() {
  tw::Sequence sequence = tw::Sequence::Create();
  sequence.SetTarget(this).AppendInterval(kShowDelay);
  for (engine::Transform* bubble : Bubbles())
    if (bubble) sequence.Append(tw::DOScale(*bubble, 1.f, _animationSpeed).SetEase(tw::Ease::Linear));
  AnswerPanel::AppendScaleTogether(sequence,
                                   {AnswerPanel::ButtonOf(_firstAnswerBack), AnswerPanel::ButtonOf(_secondAnswerBack)},
                                   1.f, _animationSpeed);
  sequence.SetEase(tw::Ease::Linear);
}

void BabyController::OnAnswer(int question, const Answers::AnswerMenu& answer) {
  // True for the last question only: with three choosers, for index 2. The finish is raised after
  // a delay whichever answer was given, while the rest of this method still shows the reaction and
  // hides the panel.
  if (question + 1 == static_cast<int>(choosers.size())) {
    LevelActors::Trigger(_actorAnimators, AnimatorParameter::Win);
    tw::Sequence::Create().SetTarget(this).AppendInterval(kFinishDelay).AppendCallback([] {
      GameEventHandler::RaiseOnLevelFinish();
    });
  }
  // The baby is praised whatever it says.
  if (VibrationManager::I) VibrationManager::MediumHaptic();
  if (SoundManager::I) SoundManager::I->PlaySound(SoundType::RightAnswer);
  // The prop is optional; an answer without one only gets the sound, the vibration and the
  // animation.
  if (engine::GameObject* prop = answer.ObjectToCreate.get()) {
    prop->SetActive(true);
    AnswerPanel::PopIn(prop->transform(), _animationSpeed);
  }
  // The buttons stay on screen while they shrink. A second tap in that time would call HideAll()
  // again and raise order twice, skipping a question.
  AnswerPanel::StopListening(_firstAnswerBack, _secondAnswerBack);
  HideAll();
  // Right or wrong changes only the animation and the effect, not which question follows.
  if (answer.IsRightAnswer) {
    LevelActors::Trigger(_actorAnimators, "Clap");
    LevelActors::PlayEffect(effectsContainer, kRightEffect);
  } else {
    LevelActors::Trigger(_actorAnimators, "Sad");
    LevelActors::PlayEffect(effectsContainer, kWrongEffect);
  }
}

void BabyController::HideAll() {
  std::vector<engine::Transform*> everything = Bubbles();
  everything.push_back(AnswerPanel::ButtonOf(_firstAnswerBack));
  everything.push_back(AnswerPanel::ButtonOf(_secondAnswerBack));
  tw::Sequence sequence = tw::Sequence::Create();
  sequence.SetTarget(this);
  AnswerPanel::AppendScaleTogether(sequence, everything, 0.f, _animationSpeed);
  // Raised at once and not on completion, so the callback below already sees the number of the
  // next question. After the third of three answers order is 3, equal to the size, and the
  // callback stops there; the end of the level was already scheduled in OnAnswer().
  ++order;
  engine::Ref<BabyController> self(this);
  sequence.OnComplete([self] {
    if (!self || self->order == static_cast<int>(self->choosers.size())) return;
    self->SetTextValues(self->order);
    self->LevelAnimation();
  });
}

}  // namespace Answers

ENGINE_RECORD(Answers::AnswerMenu) {
  Field("Answer", &Answers::AnswerMenu::Answer);
  Field("IsRightAnswer", &Answers::AnswerMenu::IsRightAnswer);
  Field("ObjectToCreate", &Answers::AnswerMenu::ObjectToCreate);
}

ENGINE_RECORD(Answers::ChooserData) {
  Field("ActorQuestion", &Answers::ChooserData::ActorQuestion);
  Field("FirstAnswer", &Answers::ChooserData::FirstAnswer);
  Field("SecondAnswer", &Answers::ChooserData::SecondAnswer);
}

ENGINE_COMPONENT(Answers::BabyController) {
  Field("choosers", &Answers::BabyController::choosers);
  Field("_actorAnimators", &Answers::BabyController::_actorAnimators);
  Field("_actorTexts", &Answers::BabyController::_actorTexts);
  Field("_firstAnswer", &Answers::BabyController::_firstAnswer);
  Field("_secondAnswer", &Answers::BabyController::_secondAnswer);
  Field("_firstAnswerBack", &Answers::BabyController::_firstAnswerBack);
  Field("_secondAnswerBack", &Answers::BabyController::_secondAnswerBack);
  Field("_animationSpeed", &Answers::BabyController::_animationSpeed);
  // Scene data sets the question to begin with, counted from 0; after that the field holds the
  // running position.
  Field("order", &Answers::BabyController::order);
}
