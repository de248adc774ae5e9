/*
 * Keeps the loaded language tables, settles which one is current and looks terms up in it. JSON
 * text passes through ParseTable and Merge into a separate list, which replaces the shared one
 * only once everything has been accepted; then onLanguageChanged is raised. A lookup starts at
 * Ensure, which settles the selection from the preferences or a default; FindTable then turns its
 * name and code into a table. The tables last for the process but the selection for one engine
 * run, so the selection holds strings and is resolved again at each lookup.
 */
#include "platform/localization/LocalizationManager.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "platform/content/JsonFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Subsystem.h"
#include "platform/prefs/PlayerPrefs.h"

namespace engine {

Event<> LocalizationManager::onLanguageChanged;

namespace {

struct Table {
  LanguageInfo info;
  std::unordered_map<std::string, std::string> terms;
};

// FindTable, DefaultTable and CurrentTable return pointers into this vector, so none may be kept
// across a load or ClearTables.
std::vector<Table>& Tables() {
  static std::vector<Table> tables;
  return tables;
}

// The current language belongs to one engine run: a new engine (an app restart) reads the
// remembered choice again.
struct Selection : Subsystem {
  static constexpr int kOrder = 950;
  bool restored = false;
  // Name and code as the caller or the preferences gave them; they may differ from the table's
  // own.
  std::string name;
  std::string code;
};

// With no current engine, one process-wide selection is used instead.
Selection& CurrentSelection() {
  if (Engine* e = Engine::TryCurrent()) return e->GetSubsystem<Selection>();
  static Selection outsideEngine;
  return outsideEngine;
}

// Cuts at the first - or _, so "en-US" gives "en"; with no separator find_first_of returns npos
// and the whole code comes back.
std::string LanguagePart(const std::string& code) { return code.substr(0, code.find_first_of("-_")); }

// Disabled tables match too, and at each stage the first in table order wins. With only "en-US"
// and "fr" loaded, the code "en-GB" has no exact match and finds "en-US" through "en".
const Table* FindTable(const std::string& name, const std::string& code) {
  const auto& tables = Tables();
  if (!name.empty())
    for (const Table& t : tables)
      if (t.info.name == name) return &t;
  // SetLanguage passes an empty code and relies on this to search by name alone.
  if (code.empty()) return nullptr;
  for (const Table& t : tables)
    if (t.info.code == code) return &t;
  const std::string part = LanguagePart(code);
  for (const Table& t : tables)
    if (LanguagePart(t.info.code) == part) return &t;
  return nullptr;
}

// A disabled table is the last resort, taken when none is enabled; null means there are no tables.
const Table* DefaultTable() {
  const auto& tables = Tables();
  for (const Table& t : tables)
    if (t.info.enabled && LanguagePart(t.info.code) == "en") return &t;
  for (const Table& t : tables)
    if (t.info.enabled) return &t;
  return tables.empty() ? nullptr : &tables.front();
}

// The selection of this run, restored from the preference store on first use (and again while it
// names no loaded table, so tables loaded later still find the remembered choice).
Selection& Ensure() {
  Selection& s = CurrentSelection();
  // The lookup is repeated because the tables may have been replaced or cleared since the
  // selection was made.
  if (s.restored && FindTable(s.name, s.code)) return s;
  s.restored = true;
  const std::string name = PlayerPrefs::GetString(LocalizationManager::kLanguageKey);
  const std::string code = PlayerPrefs::GetString(LocalizationManager::kLanguageCodeKey);
  if ((!name.empty() || !code.empty()) && FindTable(name, code)) {
    s.name = name;
    s.code = code;
  } else if (const Table* t = DefaultTable()) {
    // The default is not written to the preferences, so whatever was stored there stays.
    s.name = t->info.name;
    s.code = t->info.code;
  } else {
    // Empty strings match no table, so the next call tries again.
    s.name.clear();
    s.code.clear();
  }
  return s;
}

const Table* CurrentTable() {
  Selection& s = Ensure();
  return FindTable(s.name, s.code);
}

[[noreturn]] void Fail(const std::string& source, const std::string& pointer, const std::string& what) {
  throw LocalizationError(source, pointer, what);
}

Table ParseTable(const std::string& text, const std::string& source) {
  content::Json doc;
  try {
    doc = content::ParseJson(text, source);
  } catch (const content::ContentError& e) {
    // Rethrown as the type this class promises, with the file, pointer and position kept.
    throw LocalizationError(e.file(), e.pointer(), e.reason(), e.position());
  }
  if (!doc.is_object()) Fail(source, "", "expected an object with \"code\", \"name\" and \"terms\"");
  // Unknown members are refused so that a misspelt "enabled" is reported instead of quietly
  // leaving the default.
  for (const auto& [key, value] : doc.items())
    if (key != "code" && key != "name" && key != "terms" && key != "enabled")
      Fail(source, content::PointerJoin("", key), "unknown member (expected code, name, enabled, terms)");
  Table t;
  t.info.source = source;
  for (const char* key : {"code", "name"}) {
    auto it = doc.find(key);
    if (it == doc.end()) Fail(source, "", std::string("missing \"") + key + "\"");
    if (!it->is_string() || it->get<std::string>().empty())
      Fail(source, content::PointerJoin("", key), "expected a non-empty string");
  }
  t.info.code = doc["code"].get<std::string>();
  t.info.name = doc["name"].get<std::string>();
  if (auto it = doc.find("enabled"); it != doc.end()) {
    if (!it->is_boolean()) Fail(source, "/enabled", "expected true or false");
    t.info.enabled = it->get<bool>();
  }
  auto terms = doc.find("terms");
  if (terms == doc.end()) Fail(source, "", "missing \"terms\"");
  if (!terms->is_object()) Fail(source, "/terms", "expected an object of term to text");
  for (const auto& [term, value] : terms->items()) {
    if (!value.is_string()) Fail(source, content::PointerJoin("/terms", term), "expected a string");
    t.terms.emplace(term, value.get<std::string>());
  }
  return t;
}

std::string ReadFile(const std::filesystem::path& path) {
  try {
    return content::ReadContentFile(path.string());
  } catch (const content::ContentError& e) {
    throw LocalizationError(e.file(), e.pointer(), e.reason(), e.position());
  }
}

// Adds `t` to `tables`, replacing a table of the same code; a second table with the name of another
// language is an error.
void Merge(std::vector<Table>& tables, Table t) {
  for (Table& existing : tables) {
    if (existing.info.code == t.info.code) {
      // The replacement takes the old table's place, so the listing order does not change.
      existing = std::move(t);
      return;
    }
  }
  // FindTable stops at the first table with a given name, so a second one could not be selected by
  // it.
  for (const Table& existing : tables)
    if (existing.info.name == t.info.name)
      Fail(t.info.source, "", "the name \"" + t.info.name + "\" is already used by " + existing.info.source);
  tables.push_back(std::move(t));
}

void Select(Selection& s, std::string name, std::string code, bool remember) {
  s.name = std::move(name);
  s.code = std::move(code);
  // Marks the choice as settled; otherwise the next Ensure would read the preferences over it.
  s.restored = true;
  if (remember) {
    PlayerPrefs::SetString(LocalizationManager::kLanguageKey, s.name);
    PlayerPrefs::SetString(LocalizationManager::kLanguageCodeKey, s.code);
  }
}
}  // namespace

void LocalizationManager::LoadFolder(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status folder = fs::status(directory, ec);
  // Tested before ec, since a missing folder can set ec as well and would then get the vaguer
  // message.
  if (folder.type() == fs::file_type::not_found) Fail(directory, "", "no such folder");
  if (ec) Fail(directory, "", "can't read the folder: " + ec.message());
  if (!fs::is_directory(folder)) Fail(directory, "", "not a folder");
  std::vector<fs::path> files;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    // A linked file is taken as it is, so a link to nothing or a loop is a fault of that file.
    const fs::file_status self = it->symlink_status(ec);
    // The extension must match exactly, so "fr.JSON" is passed over.
    if (!ec && !fs::is_directory(self) && it->path().extension() == ".json") files.push_back(it->path());
  }
  if (ec) Fail(directory, "", "can't read the folder: " + ec.message());
  // Directory iteration has no defined order. Sorting fixes the listing order and also which table
  // wins where FindTable or DefaultTable takes the first match.
  std::sort(files.begin(), files.end());

  // Everything is read and checked before the tables change.
  std::vector<Table> loaded;
  for (const fs::path& f : files) {
    Table t = ParseTable(ReadFile(f), f.string());
    // Merge would let the later file replace the earlier one; within one folder a repeated code is
    // an error, so it is caught first.
    for (const Table& other : loaded)
      if (other.info.code == t.info.code)
        Fail(f.string(), "", "the code \"" + t.info.code + "\" is already used by " + other.info.source);
    Merge(loaded, std::move(t));
  }
  Tables() = std::move(loaded);
  // Raised even if the selected language is the same, as its texts may have changed.
  onLanguageChanged.Raise();
}

void LocalizationManager::LoadTable(const std::string& jsonText, const std::string& source) {
  // Works on a copy, so a throw from ParseTable or Merge leaves the shared tables as they were.
  std::vector<Table> next = Tables();
  Merge(next, ParseTable(jsonText, source));
  Tables() = std::move(next);
  onLanguageChanged.Raise();
}

// Raises no event. The selection keeps its strings until Ensure next finds that they match
// nothing.
void LocalizationManager::ClearTables() { Tables().clear(); }

std::vector<LanguageInfo> LocalizationManager::languages() {
  std::vector<LanguageInfo> out;
  for (const Table& t : Tables()) out.push_back(t.info);
  return out;
}

bool LocalizationManager::SetLanguageAndCode(const std::string& name, const std::string& code, bool remember,
                                             bool force) {
  // Checked before Ensure, so a refused call touches neither the selection nor the preferences.
  if (!FindTable(name, code)) return false;
  Selection& s = Ensure();
  // Compares the strings, not the tables they lead to: going from "en-US" to "en" counts as a
  // change even if both find the same table.
  const bool changed = s.name != name || s.code != code;
  Select(s, name, code, remember);
  // Comes after Select, so listeners already read the new language.
  if (changed || force) onLanguageChanged.Raise();
  return true;
}

bool LocalizationManager::SetLanguage(const std::string& name, bool remember) {
  const Table* t = FindTable(name, "");
  return t && SetLanguageAndCode(t->info.name, t->info.code, remember);
}

bool LocalizationManager::SetLanguageCode(const std::string& code, bool remember) {
  const Table* t = FindTable("", code);
  return t && SetLanguageAndCode(t->info.name, t->info.code, remember);
}

std::string LocalizationManager::CurrentLanguage() { return Ensure().name; }
std::string LocalizationManager::CurrentLanguageCode() { return Ensure().code; }

std::vector<std::string> LocalizationManager::GetAllLanguages(bool skipDisabled) {
  std::vector<std::string> out;
  for (const Table& t : Tables())
    if (t.info.enabled || !skipDisabled) out.push_back(t.info.name);
  return out;
}

std::vector<std::string> LocalizationManager::GetAllLanguagesCode(bool allowRegions, bool skipDisabled) {
  std::vector<std::string> out;
  // Shortened codes are not merged: "en-US" and "en-GB" list as "en" twice, which keeps this list
  // parallel to GetAllLanguages.
  for (const Table& t : Tables())
    if (t.info.enabled || !skipDisabled) out.push_back(allowRegions ? t.info.code : LanguagePart(t.info.code));
  return out;
}

// On false, out is left untouched. A term whose text is empty still counts as found.
bool LocalizationManager::TryGetTranslation(const std::string& term, std::string& out) {
  const Table* t = CurrentTable();
  if (!t) return false;
  auto it = t->terms.find(term);
  if (it == t->terms.end()) return false;
  out = it->second;
  return true;
}

std::string LocalizationManager::GetTranslation(const std::string& term) {
  std::string out;
  return TryGetTranslation(term, out) ? out : term;
}

}  // namespace engine
