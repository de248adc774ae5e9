#pragma once
// What the two question-and-answer controllers share: the speech bubble of a label (its grandparent),
// the scale tweens that show and hide bubbles and buttons, and the answer buttons' run-time listeners.
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace AnswerPanel {

// The bubble that scales in and out around a label: the parent of its parent; null if it has none.
engine::Transform* BubbleOf(const engine::Ref<engine::Text>& label);
// The object of a button, which scales in and out itself; null without a button.
engine::Transform* ButtonOf(const engine::Ref<engine::Button>& button);

// Appends linear scale tweens of the objects, all starting together after what the sequence holds.
void AppendScaleTogether(engine::tween::Sequence& sequence, const std::vector<engine::Transform*>& objects, float scale,
                         float duration);

// Grows an object from nothing to its full size with a bounce, the way a chosen answer's prop appears.
void PopIn(engine::Transform& object, float duration);

// Attaches one listener to each button for the question being asked: a tap hands that button's
// answer to `onAnswer`. The listeners copy their answers, so later edits of the questions do not reach
// a question already asked.
template <class Answer>
void ListenForAnswers(const engine::Ref<engine::Button>& first, const engine::Ref<engine::Button>& second,
                      const Answer& firstAnswer, const Answer& secondAnswer,
                      std::function<void(const Answer&)> onAnswer);
// Detaches every run-time listener of both buttons, so that further taps do nothing.
void StopListening(const engine::Ref<engine::Button>& first, const engine::Ref<engine::Button>& second);

// Attaches one listener to a button.
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> onTap);

template <class Answer>
void ListenForAnswers(const engine::Ref<engine::Button>& first, const engine::Ref<engine::Button>& second,
                      const Answer& firstAnswer, const Answer& secondAnswer,
                      std::function<void(const Answer&)> onAnswer) {
  Listen(first, [onAnswer, firstAnswer] { onAnswer(firstAnswer); });
  Listen(second, [onAnswer, secondAnswer] { onAnswer(secondAnswer); });
}

}  // namespace AnswerPanel
