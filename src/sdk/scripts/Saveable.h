#pragma once
// Saveable<T>: one number in the preference store, kept as the JSON text {"value": <number>}, with
// the value cached. Reading a stored text that is not that form (damaged, another type, out of range)
// logs one line naming the key and gives the default; it never throws and never touches other keys.
//   static Saveable<int> playTime("playTime", 0);
//   playTime.SetValue(playTime.value() + 60);
#include <optional>
#include <string>
#include <type_traits>

#include "platform/prefs/PlayerPrefs.h"

namespace Korvel::Internal::Scripts {

namespace saveable_detail {
std::string Write(int value);
std::string Write(double value);
// The number of a stored text; empty (and `why` says what is wrong) when it is not one of T.
std::optional<int> ReadInt(const std::string& text, std::string& why);
std::optional<double> ReadDouble(const std::string& text, std::string& why);
void ReportUnreadable(const std::string& key, const std::string& why);
}  // namespace saveable_detail

template <class T>
class Saveable {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, double>, "Saveable holds an int or a double");

 public:
  Saveable(std::string key, T defaultValue) : name(std::move(key)), _value(defaultValue), default_(defaultValue) {}

  bool IsSetted() const { return engine::PlayerPrefs::HasKey(name); }

  T value() {
    if (!IsSetted()) return _value;
    const std::string text = engine::PlayerPrefs::GetString(name, "");
    std::string why;
    std::optional<T> read;
    if constexpr (std::is_same_v<T, int>)
      read = saveable_detail::ReadInt(text, why);
    else
      read = saveable_detail::ReadDouble(text, why);
    if (!read) {
      saveable_detail::ReportUnreadable(name, why);
      _value = default_;
      return _value;
    }
    _value = *read;
    return _value;
  }
  // Stores `v` when it differs from the cached value.
  void SetValue(T v) {
    if (v != _value) Save(v);
  }
  void Save(T v) {
    _value = v;
    engine::PlayerPrefs::SetString(name, saveable_detail::Write(v));
  }
  operator T() { return value(); }  // NOLINT: reads as the number it holds
  // Back to the default as the cached value (a new launch in the same process).
  void ResetCache() { _value = default_; }

  const std::string name;

 private:
  T _value;
  T default_;
};

}  // namespace Korvel::Internal::Scripts
