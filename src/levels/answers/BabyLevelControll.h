#pragma once
// BabyLevelControll: the yes/no interviews of later life (the job interview, the date in the cafe, the
// lesson with the teacher). One bubble asks, the buttons read yes and no, each right answer scores 0.2
// and moves the HUD bar; after the last question more than 0.5 (three right answers) wins. The active
// scene's name picks the texts, and the lesson is never lost: its failure finishes the level instead.
#include <vector>

#include "levels/answers/ChooserData.h"
#include "platform/core/Core.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Effects {
class EffectsContainer;
}

class BabyLevelControll : public engine::Component {
 public:
  static constexpr float kShowDelay = 3.f;
  static constexpr float kWinDelay = 3.f;
  static constexpr float kLoseDelay = 2.f;
  static constexpr float kRightScore = 0.2f;
  static constexpr float kPassMark = 0.5f;  // the score must be strictly above it
  static constexpr int kRightEffect = 1;
  static constexpr int kWrongEffect = 0;

  // Configuration.
  std::vector<engine::Ref<engine::Animator>> _actorAnimators;  // the asking side
  engine::Ref<::Chooser> chooser;
  engine::Ref<engine::Text> _actorText;                       // the bubble is its grandparent
  std::vector<engine::Ref<engine::Animator>> _pairAnimators;  // the answering side
  engine::Ref<engine::Text> _firstAnswer;
  engine::Ref<engine::Text> _secondAnswer;
  engine::Ref<engine::Button> _firstAnswerBack;
  engine::Ref<engine::Button> _secondAnswerBack;
  engine::Ref<engine::ParticleSystem> _starParticles;
  float _animationSpeed = 0.5f;
  int order = 0;          // the current question
  float _progress = 0.f;  // the score

  float Progress() const { return _progress; }

  void Start() override;

  void SetTextValues(int order);
  void LevelAnimation();
  void HideAll();

 private:
  void OnAnswer(int question, const ::AnswerMenu& answer);
  void EndInterview();
  int QuestionCount() const;

  engine::Ref<Effects::EffectsContainer> effectsContainer;
};
