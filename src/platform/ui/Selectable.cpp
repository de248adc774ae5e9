/*
 * Combines the widget's own state with the canvas groups from its object upwards, asked anew on
 * each call.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(gameObject()); }

bool Selectable::CanBeTapped() const {
  // The raycast walk runs only once the earlier tests have passed.
  return isActiveAndEnabled() && IsInteractable() && CanvasGroup::AllowsRaycasts(gameObject());
}

ENGINE_COMPONENT(Selectable) { Field("_interactable", &Selectable::_interactable); }

}  // namespace engine
