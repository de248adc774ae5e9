#pragma once
// ConfRevenues: the publisher's reference tables of revenue per impression by country and placement,
// one per game genre, read from content/settings/conf_revenues.json when first used. Only the rows the
// publisher supplied carry a revenue; the others keep their country and placement with no revenue
// until the publisher fills them.
#include <optional>
#include <string>
#include <vector>

namespace Korvel::Internal::Attribution {

struct ConfRevenueItem {
  std::string country;           // ISO 3166 two letters, or "#N/A"
  std::string placement;         // "full", "rewarded_video" or "banner"
  std::optional<float> revenue;  // US dollars per impression; empty: not supplied
};

class ConfRevenues {
 public:
  ConfRevenues() = delete;

  static constexpr const char* kFile = "settings/conf_revenues.json";
  static inline float conversion_rate = 0.f;

  // The tables of the running content folder, read on first use. A missing or broken file throws
  // engine::ServiceError naming the file and the entry.
  static const std::vector<ConfRevenueItem>& revenues_HC();
  static const std::vector<ConfRevenueItem>& revenues_IDLE();

  struct Tables {
    std::vector<ConfRevenueItem> hc;
    std::vector<ConfRevenueItem> idle;
  };
  static Tables Load(const std::string& path);
  static Tables Parse(const std::string& text, const std::string& source);
  // Forgets what was read (another content folder).
  static void Reset();
};

}  // namespace Korvel::Internal::Attribution
