/*
 * Turns a permitted tap into a counted click event, and registers the button's configurable
 * fields.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace engine {

bool Button::Click() {
  if (!CanBeTapped()) return false;
  // Counted before the listeners run, so one that reads clickCount() sees this tap included.
  ++clickCount_;
  onClick.Invoke();
  return true;
}

Image* Button::image() const { return _targetGraphic ? _targetGraphic.get() : GetComponent<Image>(); }

ENGINE_COMPONENT(Button) {
  Base<Selectable>();
  Field("onClick", &Button::onClick, &UiEvent<>::persistent);
  Field("_targetGraphic", &Button::_targetGraphic);
}

}  // namespace engine
