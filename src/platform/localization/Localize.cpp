/*
 * Writes a term's translation into a Text when the component is enabled, when the term is set and
 * on each language change in between.
 */
#include "platform/localization/Localize.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/localization/LocalizationManager.h"

namespace engine {

void Localize::SetTerm(std::string term) {
  _term = std::move(term);
  OnLocalize();
}

void Localize::OnLocalize() {
  if (_term.empty()) return;
  Text* label = _text ? _text.get() : GetComponent<Text>();
  if (label) label->SetText(LocalizationManager::GetTranslation(_term));
}

void Localize::OnEnable() {
  LocalizationManager::onLanguageChanged.Subscribe(this, &Localize::OnLocalize);
  // The language may have changed while this was unsubscribed, so the label is refreshed on
  // enabling.
  OnLocalize();
}

void Localize::OnDisable() { LocalizationManager::onLanguageChanged.Unsubscribe(this, &Localize::OnLocalize); }

ENGINE_COMPONENT(Localize) {
  Field("_term", &Localize::_term);
  Field("_text", &Localize::_text);
  Method("OnLocalize", &Localize::OnLocalize);
}

}  // namespace engine
