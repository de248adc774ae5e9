/*
 * Loads two reference revenue tables from one JSON file and checks every row before handing them
 * out. The first call of either accessor runs Load, which reads the file and passes its text to
 * Parse, which has Rows check each table in turn. The result stays in one shared cache until
 * Reset. The first problem found stops the load with an error that names its place.
 */
#include "sdk/attribution/ConfRevenues.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/content/AssetDatabase.h"
#include "platform/services/ServiceError.h"

namespace Korvel::Internal::Attribution {
namespace {

// The single owner of both tables; a null pointer means that nothing has been read yet.
std::unique_ptr<ConfRevenues::Tables>& Cached() {
  static std::unique_ptr<ConfRevenues::Tables> tables;
  return tables;
}

bool IsCountry(const std::string& s) {
  if (s == "#N/A") return true;
  return s.size() == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'A' && s[1] <= 'Z';
}
bool IsPlacement(const std::string& s) { return s == "full" || s == "rewarded_video" || s == "banner"; }

std::vector<ConfRevenueItem> Rows(const nlohmann::json& doc, const char* name, const std::string& source) {
  const std::string at = source + ": /" + name;
  // The contains check has to come first: on a const document, operator[] with a missing key is
  // undefined behaviour.
  if (!doc.contains(name) || !doc[name].is_array()) throw engine::ServiceError(at + ": missing or not a list of rows");
  std::vector<ConfRevenueItem> rows;
  const nlohmann::json& list = doc[name];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& row = list[i];
    const std::string where = at + "/" + std::to_string(i);
    if (!row.is_array() || row.size() != 3)
      throw engine::ServiceError(where + ": not a row [country, placement, revenue or null]");
    if (!row[0].is_string() || !IsCountry(row[0].get<std::string>()))
      throw engine::ServiceError(where + "/0: not a country (two capital letters or #N/A)");
    if (!row[1].is_string() || !IsPlacement(row[1].get<std::string>()))
      throw engine::ServiceError(where + "/1: not a placement (full, rewarded_video or banner)");
    ConfRevenueItem item{row[0].get<std::string>(), row[1].get<std::string>(), std::nullopt};
    if (!row[2].is_null()) {
      // A revenue is kept as a float: one past its range would read as infinite.
      if (!row[2].is_number() || row[2].get<double>() < 0.0 || row[2].get<double>() > std::numeric_limits<float>::max())
        throw engine::ServiceError(where + "/2: not a revenue (US dollars, 0 or more) or null (not supplied)");
      item.revenue = row[2].get<float>();
    }
    // Each country and placement pair may appear once per table, so a lookup has at most one
    // match. The scan compares with all earlier rows, so its cost grows with the square of the row
    // count.
    for (const ConfRevenueItem& seen : rows)
      if (seen.country == item.country && seen.placement == item.placement)
        throw engine::ServiceError(where + ": a second " + item.country + " " + item.placement + " row");
    rows.push_back(std::move(item));
  }
  return rows;
}

}  // namespace

ConfRevenues::Tables ConfRevenues::Parse(const std::string& text, const std::string& source) {
  nlohmann::json doc;
  try {
    // The arguments mean no parser callback, errors thrown as exceptions, and comments in the file
    // accepted.
    doc = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    throw engine::ServiceError(source + ": not valid JSON (byte " + std::to_string(e.byte) + ")");
  } catch (const nlohmann::json::out_of_range&) {
    throw engine::ServiceError(source + ": not valid JSON (a number out of range)");
  }
  if (!doc.is_object()) throw engine::ServiceError(source + ": not an object");
  // Braced initialisers run from left to right, so a fault in the first table is reported before
  // the second is looked at.
  return Tables{Rows(doc, "revenues_HC", source), Rows(doc, "revenues_IDLE", source)};
}

ConfRevenues::Tables ConfRevenues::Load(const std::string& path) {
  // Binary mode keeps the bytes unchanged, so the byte position in a parse error matches the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw engine::ServiceError(path + ": cannot read the reference revenue tables");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

const std::vector<ConfRevenueItem>& ConfRevenues::revenues_HC() {
  if (!Cached()) {
    const auto file = std::filesystem::path(engine::content::AssetDatabase::Current().root()) / kFile;
    // If Load throws, the cache stays empty and the next call reads the file again. The content
    // root is asked for only here, so a change of folder has no effect until Reset.
    Cached() = std::make_unique<Tables>(Load(file.string()));
  }
  return Cached()->hc;
}

const std::vector<ConfRevenueItem>& ConfRevenues::revenues_IDLE() {
  // Called for its side effect: it fills the cache, or throws, before the pointer is dereferenced
  // below.
  revenues_HC();
  return Cached()->idle;
}

// References returned by the accessors dangle after this call, so callers must fetch them again.
void ConfRevenues::Reset() { Cached().reset(); }

}  // namespace Korvel::Internal::Attribution
