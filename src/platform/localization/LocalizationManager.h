#pragma once
// LocalizationManager: the game's languages and the translation of terms.
//
// Tables: one JSON file per language in a folder (content/localization/):
//   {"code": "fr", "name": "French", "enabled": true, "terms": {"yes_btn": "Oui", ...}}
// "enabled" is optional (default true); a disabled language is loaded but not listed. Languages are
// listed in the order of their file names. The tables are shared by the whole process.
//
// Selection: the current language is a name and a code. Setting it looks the table up by name, else
// by code, else by the code's language part ("en" finds "en-US"); the name and code given are kept as
// given (the game sets its own short names over the tables' names). A remembered choice is stored in
// the preference store ("lang" and "lang_code") and read back when an engine run first asks; without
// one the language is the first English table, else the first enabled one.
//
// Translation: a term the current table lacks reads as the term itself, so gaps show on screen.
#include <string>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/core/Event.h"

namespace engine {

// A table that cannot be read: a content error naming the file, the JSON pointer (when a member is
// wrong) and what is wrong; bad JSON gives the line and column.
class LocalizationError : public content::ContentError {
 public:
  using content::ContentError::ContentError;
};

struct LanguageInfo {
  std::string name;
  std::string code;
  bool enabled = true;
  std::string source;  // the file it came from
};

class LocalizationManager {
 public:
  LocalizationManager() = delete;

  static constexpr const char* kLanguageKey = "lang";
  static constexpr const char* kLanguageCodeKey = "lang_code";

  // --- tables ---
  // Loads every *.json of the folder, replacing the tables. Throws LocalizationError (and keeps the
  // tables as they were) if the folder or any file can't be read or is not valid; a table file may
  // hold at most content::kMaxFileBytes.
  static void LoadFolder(const std::string& directory);
  // Adds one table from JSON text (replacing a table with the same code); `source` names it in errors.
  static void LoadTable(const std::string& jsonText, const std::string& source);
  static void ClearTables();
  static std::vector<LanguageInfo> languages();  // every table, disabled ones too

  // --- selection ---
  // Returns false (and changes nothing) when no table matches. With remember, the choice is stored.
  // Setting the language that is already current raises no change unless forced.
  static bool SetLanguageAndCode(const std::string& name, const std::string& code, bool remember = true,
                                 bool force = false);
  static bool SetLanguage(const std::string& name, bool remember = true);
  static bool SetLanguageCode(const std::string& code, bool remember = true);
  static std::string CurrentLanguage();
  static std::string CurrentLanguageCode();
  // Names and codes of the enabled tables, in parallel order; without regions, "en-US" lists as "en".
  static std::vector<std::string> GetAllLanguages(bool skipDisabled = true);
  static std::vector<std::string> GetAllLanguagesCode(bool allowRegions = true, bool skipDisabled = true);

  // --- translation ---
  static std::string GetTranslation(const std::string& term);
  static bool TryGetTranslation(const std::string& term, std::string& out);

  // Raised when the current language changes (and when the tables are reloaded), so labels refresh.
  static Event<> onLanguageChanged;
};

}  // namespace engine
