#pragma once
// AdjustConversions: the ad formats' names and storage keys of the conversion-value kit. Counting and
// sending conversion values is not done in this game: those operations do nothing.
#include <string>

namespace Korvel::Internal::Attribution {

class AdjustConversions {
 public:
  AdjustConversions() = delete;

  static constexpr const char* IS_FIRST_RUN = "is_first_run";
  static constexpr const char* COLLECTED_POINTS_KEY = "collected_points";
  static constexpr const char* SENT_POINTS_KEY = "sent_points";
  static constexpr const char* COUNTRY_KEY = "country";
  static constexpr const char* INTERSTITIAL_KEY = "full";
  static constexpr const char* REWARD_VIDEO_KEY = "reward_video";
  static constexpr const char* BANNER_KEY = "banner";
  static constexpr const char* PREFS_PREFIX = "AdjustConversions:";
  static constexpr const char* INTERSTITIAL_FORMAT = "fullscreen";
  static constexpr const char* REWARD_VIDEO_FORMAT = "rewarded video";
  static constexpr const char* BANNER_FORMAT = "banner";

  static void IncValue() {}
  static void SyncValue() {}
  static void SendValue(double value) { (void)value; }
  static void SaveRevenue(const std::string& ad_format, double value) {
    (void)ad_format;
    (void)value;
  }
  static std::string GetCountry() { return {}; }
  static double GetSumRevenueByAdFormat(const std::string&) { return 0.0; }
  static double GetAverageRevenueByAdFormat(const std::string&) { return 0.0; }
  static double GetRevenueByCountry(const std::string&) { return 0.0; }

  // "fullscreen" -> "full", "rewarded video" -> "reward_video", anything else -> "banner"; any case.
  static std::string GetKeyByAdFormat(const std::string& adFormat);
  // "fullscreen" -> "full", "rewarded video" -> "rewarded_video", "banner" -> "banner", else empty.
  static std::string GetPlacementString(const std::string& ad_format);
  // Throws std::invalid_argument: the revenues are not part of the settings.
  [[noreturn]] static void GetRevenueList();
};

}  // namespace Korvel::Internal::Attribution
