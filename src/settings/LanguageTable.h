#pragma once
// The languages the game names itself: device language, the game's short name and the code handed to
// the localization package. Every code must have a table in content/localization/.
#include <array>
#include <string_view>

#include "platform/core/Application.h"

struct LanguageRow {
  engine::SystemLanguage device;
  std::string_view name;
  std::string_view code;
};

namespace LanguageTable {

// Only the plain Chinese device language is matched; the simplified and traditional variants are not.
inline constexpr std::array<LanguageRow, 12> kRows = {{
    {engine::SystemLanguage::Chinese, "ZH_HANS", "zh-CN"},
    {engine::SystemLanguage::English, "EN", "en-US"},
    {engine::SystemLanguage::French, "FR", "fr"},
    {engine::SystemLanguage::German, "DE", "de"},
    {engine::SystemLanguage::Indonesian, "ID", "id"},
    {engine::SystemLanguage::Japanese, "JP", "ja"},
    {engine::SystemLanguage::Korean, "KR", "ko"},
    {engine::SystemLanguage::Portuguese, "PT", "pt"},
    {engine::SystemLanguage::Russian, "RU", "ru"},
    {engine::SystemLanguage::Spanish, "ES", "es"},
    {engine::SystemLanguage::Turkish, "TR", "tr"},
    {engine::SystemLanguage::Vietnamese, "VN", "vi"},
}};

// The row of a device language or of a code (exact match); null when the table has none.
const LanguageRow* ForDevice(engine::SystemLanguage device);
const LanguageRow* ForCode(std::string_view code);

}  // namespace LanguageTable
