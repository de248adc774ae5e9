/*
 * Looks up the device language in the game's table, hands a match to the localization package, and
 * logs the language then in force.
 */
#include "settings/DefaultLang.h"

#include <string>

#include "platform/core/Reflection.h"
#include "platform/localization/LocalizationManager.h"
#include "settings/LanguageTable.h"

using namespace engine;

void DefaultLang::Start() {
  if (const LanguageRow* row = LanguageTable::ForDevice(Application::systemLanguage()))
    LocalizationManager::SetLanguageAndCode(std::string(row->name), std::string(row->code), true, false);
  // Read back from the package, so the log is right even when no row matched.
  Debug::Log(LocalizationManager::CurrentLanguage() + kNameLogSuffix);
  Debug::Log(LocalizationManager::CurrentLanguageCode() + kCodeLogSuffix);
}

ENGINE_COMPONENT(DefaultLang) {}
