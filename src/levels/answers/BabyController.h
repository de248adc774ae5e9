#pragma once
// Answers::BabyController: the baby's first answers. Several speech bubbles ask at once, the baby picks
// one of two answers per question, and whatever it answers the level finishes 3 s after the last one.
//
// Every answer listener keeps the index of the question it was attached for; a tap removes the
// listeners of both buttons, so a second tap before the next question does nothing.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Effects {
class EffectsContainer;
}

namespace Answers {

// One answer (the same shape as the interviews' ::AnswerMenu).
struct AnswerMenu {
  std::string Answer;  // the editor text; the button shows the localized term
  bool IsRightAnswer = false;
  engine::Ref<engine::GameObject> ObjectToCreate;  // optional: shown when this answer is chosen
};

// One question, asked in every bubble at once.
struct ChooserData {
  std::vector<std::string> ActorQuestion;  // editor texts, one per bubble (at least as many as bubbles)
  Answers::AnswerMenu FirstAnswer;
  Answers::AnswerMenu SecondAnswer;
};

class BabyController : public engine::Component {
 public:
  static constexpr float kShowDelay = 2.f;
  static constexpr float kFinishDelay = 3.f;
  static constexpr int kRightEffect = 1;
  static constexpr int kWrongEffect = 0;

  // Configuration.
  std::vector<ChooserData> choosers;
  std::vector<engine::Ref<engine::Animator>> _actorAnimators;
  std::vector<engine::Ref<engine::Text>> _actorTexts;  // one per bubble; the bubble is the grandparent
  engine::Ref<engine::Text> _firstAnswer;
  engine::Ref<engine::Text> _secondAnswer;
  engine::Ref<engine::Button> _firstAnswerBack;  // the button's own object scales in and out
  engine::Ref<engine::Button> _secondAnswerBack;
  float _animationSpeed = 0.5f;  // seconds of every scale tween
  int order = 0;                 // the current question

  void Start() override;

  // Fills the bubbles and buttons for question `order` and attaches one listener to each button.
  void SetTextValues(int order);
  // After a pause, the bubbles scale in one after another, then both buttons together.
  void LevelAnimation();
  // Scales everything out and moves on to the next question (`order` advances at once).
  void HideAll();

 private:
  void OnAnswer(int question, const Answers::AnswerMenu& answer);
  std::vector<engine::Transform*> Bubbles() const;

  engine::Ref<Effects::EffectsContainer> effectsContainer;
};

}  // namespace Answers
