/*
 * Reads and writes single values and number lists in the preference store, with each name passed
 * through Key first. A list is joined with ";" by SetArray and split at the same character by
 * GetArray, which also fills gaps in the copy it returns. The getters write too: a key that is
 * missing is created before it is read.
 */
#include "sdk/attribution/AdjustPrefsHelper.h"

#include "platform/core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "sdk/scripts/DeviceFormat.h"

namespace Korvel::Internal::Attribution {
namespace {

using engine::Debug;
using engine::PlayerPrefs;
using Scripts::DeviceFormat;

// The prefix is read on every call, so entries written under one prefix are not found under
// another.
std::string Key(const std::string& name) { return AdjustPrefsHelper::PREFS_PREFIX + name; }

// What the platform prints for a list of decimals.
constexpr const char* kListTypeDescription = "System.Collections.Generic.List`1[System.Decimal]";

}  // namespace

int AdjustPrefsHelper::GetInt(const std::string& name) {
  if (!PlayerPrefs::HasKey(Key(name))) PlayerPrefs::SetInt(Key(name), 0);
  return PlayerPrefs::GetInt(Key(name));
}

float AdjustPrefsHelper::GetFloat(const std::string& name) {
  if (!PlayerPrefs::HasKey(Key(name))) PlayerPrefs::SetFloat(Key(name), 0.f);
  return PlayerPrefs::GetFloat(Key(name));
}

std::string AdjustPrefsHelper::GetString(const std::string& name) {
  if (!PlayerPrefs::HasKey(Key(name))) PlayerPrefs::SetString(Key(name), "");
  return PlayerPrefs::GetString(Key(name));
}

void AdjustPrefsHelper::SetInt(const std::string& name, int value) { PlayerPrefs::SetInt(Key(name), value); }
void AdjustPrefsHelper::SetFloat(const std::string& name, float value) { PlayerPrefs::SetFloat(Key(name), value); }
void AdjustPrefsHelper::SetString(const std::string& name, const std::string& value) {
  PlayerPrefs::SetString(Key(name), value);
}

std::vector<double> AdjustPrefsHelper::GetArray(const std::string& name) {
  Debug::Log("AdjustConversions:GetArray:name:" + name);
  const std::string key = Key(name);
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, "");
  // A value of another type reads as the text "?", which is no list.
  const std::string text = PlayerPrefs::GetString(key, "?");
  Debug::Log("AdjustConversions:GetArray:arr_str:" + text);

  std::vector<double> list;
  if (!text.empty()) {
    bool failed = false;
    std::size_t start = 0;
    // For "2;0;4;0" the parts start at 0, 2, 4 and 6, then start becomes 8, past the size of 7,
    // and the loop ends. The <= matters for a text such as "2;": its empty last part, at start 2,
    // still goes to the parser instead of being dropped.
    while (start <= text.size()) {
      std::size_t end = text.find(';', start);
      if (end == std::string::npos) end = text.size();
      const std::optional<double> value = DeviceFormat::ParseNumber(text.substr(start, end - start));
      if (!value) {
        failed = true;
        break;
      }
      list.push_back(*value);
      start = end + 1;
    }
    // One unreadable part discards the numbers already read, so a caller gets the whole list or
    // none of it.
    if (failed) {
      Debug::LogWarning("AdjustConversions:GetArray: error conversion: " + key);
      list.clear();
    } else {
      Debug::Log(std::string("AdjustConversions:GetArray:arr_float:") + kListTypeDescription);
    }
  }
  if (!list.empty()) {
    double sum = 0.0;
    int positive = 0;
    for (double v : list) {
      if (v > 0.0) {
        sum += v;
        ++positive;
      }
    }
    // Only positive elements count, and the guard avoids a division by zero when there are none.
    // For 2;0;4;0 the average is 6 / 2 = 3 and the result is 2;3;4;0. Negative elements are
    // neither averaged nor replaced.
    const double average = positive > 0 ? sum / positive : 0.0;
    Debug::Log("AdjustConversions:GetArray:avg_value:" + DeviceFormat::Number(average));
    // The filled values exist only in the returned list; they reach the store if the caller passes
    // that list to SetArray.
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
      if (list[i] == 0.0) list[i] = average;
  }
  return list;
}

void AdjustPrefsHelper::SetArray(const std::string& name, const std::vector<double>& list) {
  Debug::Log("AdjustConversions:SetArray:name:" + name + "; arr_decimal:" + kListTypeDescription);
  const std::string text = Join(list, ";");
  Debug::Log("AdjustConversions:SetArray:arr_str:" + text);
  PlayerPrefs::SetString(Key(name), text);
}

// The separator goes before every element but the first. An empty list gives an empty text, which
// GetArray reads back as an empty list.
std::string AdjustPrefsHelper::Join(const std::vector<double>& list, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += separator;
    out += DeviceFormat::Decimal(list[i]);
  }
  return out;
}

}  // namespace Korvel::Internal::Attribution
