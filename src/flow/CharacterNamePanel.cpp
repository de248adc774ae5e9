#include "flow/CharacterNamePanel.h"

#include "common/GameEventHandler.h"
#include "common/PlayerSaver.h"
#include "platform/core/Reflection.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

using namespace engine;

void CharacterNamePanel::OnEnable() {
  // Only a stored 1 gives the boy's name; any other value gives the girl's.
  if (_placeHolderText)
    _placeHolderText->SetText(PlayerSaver::GetProperty(PlayerSaver::SEX) == 1 ? BOY_PLACEHOLDER : GIRL_PLACEHOLDER);
  if (_applyNameBtn) _applyNameBtn->onClick.AddListener(this, &CharacterNamePanel::CheckName);
}

void CharacterNamePanel::OnDisable() {
  if (_applyNameBtn) _applyNameBtn->onClick.RemoveAllListeners();
  if (_nameField) {
    _nameField->onValueChanged.RemoveAllListeners();
    _nameField->onEndEdit.RemoveAllListeners();
  }
}

std::string CharacterNamePanel::NameEventId(const std::string& name) {
  std::string id;
  int characters = 0;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    const bool continuation = (u & 0xC0) == 0x80;
    // Tested on lead bytes only, so the 32nd character keeps its UTF-8 continuation bytes and is
    // never cut in half: 32 two-byte letters give 64 bytes.
    if (!continuation && characters == kNameEventMaxCharacters) break;
    // Dropped characters do not count towards the limit: "A:b" becomes "Ab", two characters.
    if (u < 0x20 || u == 0x7F || c == ':') continue;
    if (!continuation) ++characters;
    id += c;
  }
  return id;
}

// The listener removed here returns only in OnEnable, so a further name needs the panel to be
// disabled and enabled again.
void CharacterNamePanel::CheckName() {
  // The panel closes over half a second: a second tap meanwhile must not name the character twice.
  if (_applyNameBtn) _applyNameBtn->onClick.RemoveListener(this, &CharacterNamePanel::CheckName);
  std::string name = _nameField ? _nameField->text() : std::string();
  if (name.empty() && _placeHolderText) {
    name = _placeHolderText->text();
    if (_nameField) _nameField->SetText(name);
  }
  GameEventHandler::RaiseOnChooseName();
  PlayerSaver::SetProperty(PlayerSaver::NAME, name);
  const std::string eventId = NameEventId(name);
  // A name made only of dropped characters, such as ":", is still stored but sends no event.
  if (!eventId.empty()) Services::ProgressionAnalytics().NewDesignEvent(eventId);
  Hide();
}

void CharacterNamePanel::Show() {
  gameObject().SetActive(true);
  // A hide still running would deactivate the panel just shown when it completes.
  tween::KillTweensOf(transform());
  transform().SetLocalScale({0, 0, 0});
  tween::DOScale(transform(), 1.f, _animationTime);
}

void CharacterNamePanel::Hide() {
  tween::KillTweensOf(transform());
  Ref<GameObject> go = &gameObject();
  tween::DOScale(transform(), 0.f, _animationTime).OnComplete([go] {
    if (go) go->SetActive(false);
  });
}

ENGINE_COMPONENT(CharacterNamePanel) {
  Field("_nameField", &CharacterNamePanel::_nameField);
  Field("_applyNameBtn", &CharacterNamePanel::_applyNameBtn);
  Field("_animationTime", &CharacterNamePanel::_animationTime);
  Field("_placeHolderText", &CharacterNamePanel::_placeHolderText);
  Method("Show", &CharacterNamePanel::Show);
  Method("Hide", &CharacterNamePanel::Hide);
}
