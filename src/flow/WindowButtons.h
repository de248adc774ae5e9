#pragma once
// Helpers of the windows whose buttons fade in through their own canvas groups while already live
// (the finish menu's buttons, the gift, the bonus offer, the next-round popup).
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"

namespace engine {
class CanvasGroup;
}

namespace WindowButtons {

// The canvas group on the button's object; null without a button or a group.
engine::CanvasGroup* GroupOf(const engine::Ref<engine::Button>& button);
void SetAlpha(const engine::Ref<engine::Button>& button, float alpha);
// Appends the button's fade-in (when it has a group) to the sequence.
void AppendFadeIn(engine::tween::Sequence& sequence, const engine::Ref<engine::Button>& button, float duration);

// Adds the reaction unless the button already has it: a window shown twice wires its buttons once.
template <class T>
void ListenOnce(const engine::Ref<engine::Button>& button, T* target, void (T::*method)()) {
  if (!button) return;
  button->onClick.RemoveListener(target, method);
  button->onClick.AddListener(target, method);
}

}  // namespace WindowButtons
