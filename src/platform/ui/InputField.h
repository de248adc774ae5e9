#pragma once
// InputField: a text entry. The host (a player typing, the bot, a test) sets the text and ends the
// edit; onValueChanged follows every change of the text, onEndEdit the end of an edit. The field shows
// its text in `_textComponent` and its placeholder only while the text is empty.
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class InputField : public Selectable {
 public:
  // Configuration (scene data).
  std::string _text;
  Ref<Text> _textComponent;
  Ref<Text> _placeholder;
  int _characterLimit = 0;  // 0: no limit
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  const std::string& text() const { return _text; }
  // Cut to the character limit (in bytes of UTF-8, never inside a character).
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  Ref<Text> placeholder() const { return _placeholder; }
  Ref<Text> textComponent() const { return _textComponent; }

  // Ends an edit: raises onEndEdit with the text.
  void EndEdit();
  // What a player does: type a whole text and finish; nothing when the field cannot be tapped.
  bool Submit(std::string value);

  void Awake() override;

 private:
  void Set(std::string value, bool notify);
  void Show();
};

}  // namespace engine
