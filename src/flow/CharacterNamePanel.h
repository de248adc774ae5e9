#pragma once
// CharacterNamePanel: names the new character after a birth. An empty field takes the placeholder
// name; the name is stored under "name" and shown on the age screen.
#include <string>

#include "flow/IWindow.h"
#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

class CharacterNamePanel : public engine::Component, public IWindow {
 public:
  static inline const std::string BOY_PLACEHOLDER = "Jonh";
  static inline const std::string GIRL_PLACEHOLDER = "Jane";

  // Configuration (scene data).
  engine::Ref<engine::InputField> _nameField;
  engine::Ref<engine::Button> _applyNameBtn;
  float _animationTime = 0.5f;
  engine::Ref<engine::Text> _placeHolderText;

  void Show() override;
  void Hide() override;
  void CheckName();

  // The analytics event id for a typed name: the name without control characters and ':' (which
  // would open a new level of the event hierarchy), cut to 32 characters.
  static constexpr int kNameEventMaxCharacters = 32;
  static std::string NameEventId(const std::string& name);

  void OnEnable() override;
  void OnDisable() override;
};
