/*
 * Implements the text field around Set, which both public setters go through: it cuts the value,
 * stops if nothing changed, stores it, refreshes the labels through Show and notifies last, so a
 * listener finds text and labels already up to date. Submit chains the tap check, SetText and
 * EndEdit.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Reflection.h"

namespace engine {
namespace {
// Cuts to at most `limit` characters of UTF-8 (continuation bytes are 10xxxxxx).
void Limit(std::string& s, int limit) {
  if (limit <= 0) return;
  int chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    // Cutting at the first byte of the surplus character keeps the earlier ones whole: with limit
    // 2, the bytes 61 C3 A9 62 are cut at i = 3, leaving 61 C3 A9.
    if (++chars > limit) {
      s.resize(i);
      return;
    }
  }
}
}  // namespace

void InputField::Awake() { Show(); }

void InputField::Show() {
  if (_textComponent) _textComponent->SetText(_text);
  if (_placeholder) _placeholder->SetEnabled(_text.empty());
}

void InputField::Set(std::string value, bool notify) {
  Limit(value, _characterLimit);
  // Compared after the cut, so extra characters typed into a full field raise no event.
  if (value == _text) return;
  _text = std::move(value);
  Show();
  if (notify) onValueChanged.Invoke(_text);
}

void InputField::SetText(std::string value) { Set(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::EndEdit() { onEndEdit.Invoke(_text); }

bool InputField::Submit(std::string value) {
  if (!CanBeTapped()) return false;
  SetText(std::move(value));
  EndEdit();
  return true;
}

ENGINE_COMPONENT(InputField) {
  Base<Selectable>();
  Field("_text", &InputField::_text);
  Field("_textComponent", &InputField::_textComponent);
  Field("_placeholder", &InputField::_placeholder);
  Field("_characterLimit", &InputField::_characterLimit);
  Field("onValueChanged", &InputField::onValueChanged, &UiEvent<std::string>::persistent);
  Field("onEndEdit", &InputField::onEndEdit, &UiEvent<std::string>::persistent);
}

}  // namespace engine
