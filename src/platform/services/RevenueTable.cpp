/*
 * Reads a JSON table of countries into rows with one optional amount per ad format, and answers
 * lookups with a fallback. Load fetches the text and hands it to Parse, which checks each entry
 * before storing it in a local table, so a bad entry throws and no partial table gets out. Content
 * errors from both steps are rethrown as ServiceError, leaving callers one type to catch.
 */
#include "platform/services/RevenueTable.h"

#include "platform/content/ContentError.h"
#include "platform/content/JsonFile.h"
#include "platform/services/ServiceError.h"

namespace engine {
namespace {

// The placement names of the reference tables, in AdFormat order.
constexpr std::array<const char*, 3> kPlacements = {"full", "rewarded_video", "banner"};

// The format's value is used directly as an index, so it must be 0 to 2 and follow the order of
// kPlacements.
std::size_t Slot(AdFormat format) { return static_cast<std::size_t>(format); }

}  // namespace

RevenueTable RevenueTable::Load(const std::string& path) {
  std::string text;
  try {
    text = content::ReadContentFile(path);
  } catch (const content::ContentError& e) {
    throw ServiceError(e.what());
  }
  return Parse(text, path);
}

RevenueTable RevenueTable::Parse(const std::string& text, const std::string& source) {
  content::Json doc;
  try {
    doc = content::ParseJson(text, source);
  } catch (const content::ContentError& e) {
    throw ServiceError(e.what());
  }
  if (!doc.is_object() || !doc.contains("revenues") || !doc["revenues"].is_object())
    throw ServiceError(source + ": /revenues: missing or not an object of countries");
  RevenueTable table;
  for (const auto& [country, row] : doc["revenues"].items()) {
    const std::string where = source + ": /revenues/" + country;
    if (!row.is_object()) throw ServiceError(where + ": not an object of placements");
    for (const auto& [placement, value] : row.items()) {
      // The array size stands for no match: "banner" gives slot 2, while an unlisted name leaves 3
      // and is rejected.
      std::size_t slot = kPlacements.size();
      for (std::size_t i = 0; i < kPlacements.size(); ++i)
        if (placement == kPlacements[i]) slot = i;
      if (slot == kPlacements.size())
        throw ServiceError(where + "/" + placement + ": unknown placement (full, rewarded_video or banner)");
      if (!value.is_number() || value.get<double>() < 0.0)
        throw ServiceError(where + "/" + placement + ": not a revenue (a number of US dollars, 0 or more)");
      // The row is created by its first value, so a country with an empty object gets no row.
      table.rows_[country][slot] = value.get<double>();
    }
  }
  return table;
}

void RevenueTable::Set(const std::string& country, AdFormat format, double revenue) {
  rows_[country][Slot(format)] = revenue;
}

double RevenueTable::Revenue(const std::string& country, AdFormat format) const {
  auto it = rows_.find(country);
  // The fallback works per format, not per country: a row with only "full" set still takes its
  // banner amount from the fallback row. A stored 0 counts as set and is returned.
  if (it != rows_.end() && it->second[Slot(format)]) return *it->second[Slot(format)];
  it = rows_.find(kFallbackCountry);
  if (it != rows_.end() && it->second[Slot(format)]) return *it->second[Slot(format)];
  return 0.0;
}

}  // namespace engine
