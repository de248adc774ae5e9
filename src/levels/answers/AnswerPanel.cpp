/*
 * Finds the objects that the question screens scale, builds their tweens and attaches tap
 * listeners. Missing labels, parents and buttons give null or are skipped, so callers can pass on
 * incomplete scene wiring.
 */
#include "levels/answers/AnswerPanel.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tw = engine::tween;

namespace AnswerPanel {

engine::Transform* BubbleOf(const engine::Ref<engine::Text>& label) {
  if (!label) return nullptr;
  engine::Transform* parent = label->transform().parent();
  return parent ? parent->parent() : nullptr;
}

engine::Transform* ButtonOf(const engine::Ref<engine::Button>& button) {
  return button ? &button->transform() : nullptr;
}

// The first non-null object is appended and the rest join it: for {null, A, B}, A is appended and
// B joins A. Joining A as well would start it alongside the sequence's previous tween.
void AppendScaleTogether(tw::Sequence& sequence, const std::vector<engine::Transform*>& objects, float scale,
                         float duration) {
  bool first = true;
  for (engine::Transform* t : objects) {
    if (!t) continue;
    tw::Tween scaleTween = tw::DOScale(*t, scale, duration).SetEase(tw::Ease::Linear);
    if (first)
      sequence.Append(scaleTween);
    else
      sequence.Join(scaleTween);
    first = false;
  }
}

void PopIn(engine::Transform& object, float duration) {
  object.SetLocalScale({0, 0, 0});
  tw::DOScale(object, 1.f, duration).SetEase(tw::Ease::OutBounce);
}

// Adds without removing, so StopListening has to run before a button is wired for another
// question.
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> onTap) {
  if (button) button->onClick.AddListener(std::move(onTap));
}

void StopListening(const engine::Ref<engine::Button>& first, const engine::Ref<engine::Button>& second) {
  if (first) first->onClick.RemoveAllListeners();
  if (second) second->onClick.RemoveAllListeners();
}

}  // namespace AnswerPanel
