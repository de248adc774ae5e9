#pragma once
// AdjustPrefsHelper: typed access to the preference store under a key prefix, with lists of decimal
// numbers kept as one text ("2;0;4;0", each number a plain decimal in the device's number format).
#include <string>
#include <vector>

namespace Korvel::Internal::Attribution {

class AdjustPrefsHelper {
 public:
  AdjustPrefsHelper() = delete;

  static inline std::string PREFS_PREFIX;

  // A missing key is first written as 0, 0 or the empty text.
  static int GetInt(const std::string& name);
  static float GetFloat(const std::string& name);
  static std::string GetString(const std::string& name);
  static void SetInt(const std::string& name, int value);
  static void SetFloat(const std::string& name, float value);
  static void SetString(const std::string& name, const std::string& value);

  // The stored list, with every inner 0 replaced by the average of the positive elements (the last
  // element is never replaced). A text that is not such a list logs one line naming the key and
  // reads as the empty list; the stored text is left as it is.
  static std::vector<double> GetArray(const std::string& name);
  static void SetArray(const std::string& name, const std::vector<double>& list);
  static std::string Join(const std::vector<double>& list, const std::string& separator);
};

}  // namespace Korvel::Internal::Attribution
