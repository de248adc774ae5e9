/*
 * Lets the player step through the localization package's languages with two buttons. Start
 * fetches the lists of names and codes and finds the current position in them; a tap then moves
 * the index in SwitchLanguageForward, and UpdateLanguage applies the choice and refreshes the
 * label. The two lists run in parallel, so one index must mean the same language in both.
 */
#include "settings/SetLanguage.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/localization/LocalizationManager.h"
#include "settings/LanguageTable.h"

using namespace engine;

void SetLanguage::Start() {
  _allLangsCode = LocalizationManager::GetAllLanguagesCode(true, true);
  _allLangsNames = LocalizationManager::GetAllLanguages(true);
  const std::string current = LocalizationManager::CurrentLanguageCode();
  if (_currentLangText) _currentLangText->SetText(current);
  // When no code matches, the index keeps its earlier value and the first tap steps from there.
  for (std::size_t i = 0; i < _allLangsCode.size(); ++i)
    if (_allLangsCode[i] == current) _curIndex = static_cast<int>(i);
}

void SetLanguage::OnEnable() {
  // Keyed by this chooser, so that a chooser shown again does not step twice per tap.
  if (_nextLanguage) _nextLanguage->onClick.AddListener(this, [this] { SwitchLanguageForward(true); });
  if (_prevLanguage) _prevLanguage->onClick.AddListener(this, [this] { SwitchLanguageForward(false); });
}

void SetLanguage::OnDisable() {
  // Removal goes by the owner given to AddListener, since the lambdas themselves cannot be
  // compared.
  if (_nextLanguage) _nextLanguage->onClick.RemoveListener(this);
  if (_prevLanguage) _prevLanguage->onClick.RemoveListener(this);
}

void SetLanguage::SwitchLanguageForward(bool forward) {
  // The shorter list sets the limit, so the index is valid in both.
  const int count = static_cast<int>(std::min(_allLangsNames.size(), _allLangsCode.size()));
  if (count == 0) return;  // not started yet, or no tables: nothing to choose from
  // Wraps at both ends: with 5 languages, forward from 4 gives 0, and back from 0 gives (0 - 1 +
  // 5) % 5 = 4. Without the added count, % would yield -1.
  _curIndex = forward ? (_curIndex + 1) % count : (_curIndex - 1 + count) % count;
  Debug::Log(_allLangsNames[static_cast<std::size_t>(_curIndex)]);
  UpdateLanguage(_curIndex);
}

void SetLanguage::UpdateLanguage(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= _allLangsNames.size() ||
      static_cast<std::size_t>(index) >= _allLangsCode.size())
    return;
  const auto i = static_cast<std::size_t>(index);
  LocalizationManager::SetLanguageAndCode(_allLangsNames[i], _allLangsCode[i], true, false);
  // The code is looked up again as the package now reports it. A row found replaces the package's
  // name with the game's short one, "FR" for "fr"; a code without a row keeps the first call's
  // result.
  if (const LanguageRow* row = LanguageTable::ForCode(LocalizationManager::CurrentLanguageCode()))
    LocalizationManager::SetLanguageAndCode(std::string(row->name), std::string(row->code), true, false);
  ShowCurrentCode();
}

void SetLanguage::ShowCurrentCode() {
  // Asks the package instead of the list, so the label shows the code really in force.
  if (_currentLangText) _currentLangText->SetText(LocalizationManager::CurrentLanguageCode());
}

ENGINE_COMPONENT(SetLanguage) {
  Field("_nextLanguage", &SetLanguage::_nextLanguage);
  Field("_prevLanguage", &SetLanguage::_prevLanguage);
  Field("_currentLangText", &SetLanguage::_currentLangText);
  Method("SwitchLanguageForward", &SetLanguage::SwitchLanguageForward);
  Method("UpdateLanguage", &SetLanguage::UpdateLanguage);
}
