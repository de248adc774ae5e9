#pragma once
// RevenueTable: the reference revenue of one ad impression, in US dollars, by country and ad format.
// The mediation simulator pays each impression from it. A country without a row of its own is paid
// from the "#N/A" row; an empty table pays nothing.
#include <array>
#include <map>
#include <optional>
#include <string>

#include "platform/services/IMediation.h"

namespace engine {

class RevenueTable {
 public:
  static constexpr const char* kFallbackCountry = "#N/A";

  // The table of a JSON file ({"revenues": {"US": {"full": 0.03, "rewarded_video": ..., "banner": ...}}}).
  // Throws ServiceError naming the file and the entry.
  static RevenueTable Load(const std::string& path);
  static RevenueTable Parse(const std::string& text, const std::string& source);

  void Set(const std::string& country, AdFormat format, double revenue);
  double Revenue(const std::string& country, AdFormat format) const;
  bool empty() const { return rows_.empty(); }

 private:
  std::map<std::string, std::array<std::optional<double>, 3>> rows_;
};

}  // namespace engine
