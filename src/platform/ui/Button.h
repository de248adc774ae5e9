#pragma once
// Button: a tappable widget with a click event (scene listeners and run-time listeners, see UiEvent).
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  // Configuration (scene data): "onClick" holds the scene listeners.
  UiEvent<> onClick;
  Ref<Image> _targetGraphic;  // the picture of the button; its own Image when not set

  // A tap: invokes onClick when the button can be tapped (Selectable::CanBeTapped); returns whether it
  // did. The bot, the browser player and tests press buttons through this.
  bool Click();
  int clickCount() const { return clickCount_; }
  Image* image() const;

 private:
  int clickCount_ = 0;
};

}  // namespace engine
