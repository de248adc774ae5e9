/*
 * Fades buttons through the canvas group on the button's own object: SetAlpha writes a value at
 * once, AppendFadeIn queues a fade to 1, and both do nothing when GroupOf finds no button or
 * group.
 */
#include "flow/WindowButtons.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace WindowButtons {

engine::CanvasGroup* GroupOf(const engine::Ref<engine::Button>& button) {
  return button ? button->GetComponent<engine::CanvasGroup>() : nullptr;
}

void SetAlpha(const engine::Ref<engine::Button>& button, float alpha) {
  if (engine::CanvasGroup* group = GroupOf(button)) group->SetAlpha(alpha);
}

void AppendFadeIn(engine::tween::Sequence& sequence, const engine::Ref<engine::Button>& button, float duration) {
  if (engine::CanvasGroup* group = GroupOf(button)) sequence.Append(engine::tween::DOFade(*group, 1.f, duration));
}

}  // namespace WindowButtons
