// The revenue tables of content/settings/: the simulator's payout table (ad_revenue.json) and the
// publisher's reference tables (conf_revenues.json). Each input is offered to both readers.
#include <cmath>

#include "FuzzSupport.h"
#include "platform/services/RevenueTable.h"
#include "platform/services/ServiceError.h"
#include "sdk/attribution/ConfRevenues.h"

// Oracles: a fault is a ServiceError (any other exception escapes and is a crash; `lifegame check`
// makes the message printable); a table that reads pays finite amounts of 0 or more.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Text(data, size);
  try {
    const engine::RevenueTable table = engine::RevenueTable::Parse(text, "ad_revenue.json");
    for (auto format : {engine::AdFormat::Interstitial, engine::AdFormat::Rewarded, engine::AdFormat::Banner}) {
      const double paid = table.Revenue("US", format);
      fuzz::Check(std::isfinite(paid) && paid >= 0.0, "a revenue table pays " + std::to_string(paid));
    }
  } catch (const engine::ServiceError&) {
  }
  try {
    const auto tables = Korvel::Internal::Attribution::ConfRevenues::Parse(text, "conf_revenues.json");
    for (const auto* rows : {&tables.hc, &tables.idle})
      for (const auto& row : *rows)
        fuzz::Check(!row.revenue || (std::isfinite(*row.revenue) && *row.revenue >= 0.f),
                    "a reference revenue that is not a finite amount of 0 or more");
  } catch (const engine::ServiceError&) {
  }
  return 0;
}
