#pragma once
// Selectable: the base of widgets a player taps (Button, Toggle, InputField): the interactable flag and
// the rule for whether a tap reaches the widget.
#include "platform/core/Component.h"

namespace engine {

class Selectable : public Component {
 public:
  // Configuration (scene data).
  bool _interactable = true;

  bool interactable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  // Its own flag and every canvas group above it allow interaction.
  bool IsInteractable() const;
  // What a real tap needs: the widget is active and enabled, interactable, and no canvas group above
  // it lets raycasts through. The bot, the browser player and tests tap through this rule.
  bool CanBeTapped() const;
};

}  // namespace engine
