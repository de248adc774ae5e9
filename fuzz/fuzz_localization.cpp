// A localization table (content/localization/*.json): a language's code, name and terms.
#include "FuzzSupport.h"
#include "platform/content/JsonFile.h"
#include "platform/localization/LocalizationManager.h"

namespace {

using engine::LocalizationManager;

constexpr const char* kBaseName = "Fuzz Base Language";
constexpr const char* kBaseCode = "zz-BASE";

}  // namespace

// Oracles: a table that is refused is a LocalizationError with a printable message and leaves the
// loaded tables as they were; a table that loads is listed with its code and name, can be selected,
// and translates its terms as written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  const std::string text = fuzz::Text(data, size);
  LocalizationManager::ClearTables();
  LocalizationManager::LoadTable(std::string(R"({"code": ")") + kBaseCode + R"(", "name": ")" + kBaseName +
                                     R"(", "terms": {"yes_btn": "Yes"}})",
                                 "base.json");
  const auto before = LocalizationManager::languages();
  try {
    LocalizationManager::LoadTable(text, "fuzz.json");
  } catch (const engine::LocalizationError& e) {
    fuzz::CheckPrintable(e.what(), "a localization error");
    const auto after = LocalizationManager::languages();
    fuzz::Check(after.size() == before.size() && after[0].code == kBaseCode && after[0].source == "base.json",
                "a refused table changed the loaded tables");
    return 0;
  }

  const engine::content::Json doc = engine::content::ParseJson(text, "fuzz.json");
  const std::string code = doc["code"].get<std::string>();
  const std::string name = doc["name"].get<std::string>();
  bool listed = false;
  for (const auto& info : LocalizationManager::languages())
    if (info.source == "fuzz.json") listed = info.code == code && info.name == name;
  fuzz::Check(listed, "a loaded table is not listed with its code and name");
  if (name == kBaseName || code == kBaseCode) return 0;  // the lookup would find the base table first
  fuzz::Check(LocalizationManager::SetLanguageAndCode(name, code, /*remember=*/false, /*force=*/true),
              "a loaded table cannot be selected");
  int checked = 0;
  for (const auto& [term, value] : doc["terms"].items()) {
    if (++checked > 16) break;
    fuzz::Check(LocalizationManager::GetTranslation(term) == value.get<std::string>(),
                "term '" + term + "' does not translate as written");
  }
  return 0;
}
