/*
 * Finds a language row by a linear scan; the pointers returned lead into the constant table, so
 * callers never free them.
 */
#include "settings/LanguageTable.h"

namespace LanguageTable {

const LanguageRow* ForDevice(engine::SystemLanguage device) {
  for (const LanguageRow& row : kRows)
    if (row.device == device) return &row;
  return nullptr;
}

const LanguageRow* ForCode(std::string_view code) {
  for (const LanguageRow& row : kRows)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace LanguageTable
