/*
 * Checks a population file and draws repeatable players from it. ParsePopulation stops at the
 * first wrong field with a PopulationError, so DrawPlayer can count on at least one segment, at
 * least one country in it and bounds in order. DrawPlayer passes one random state by reference
 * through Mix, Unit, Draw and DrawWhole, which makes the order of draws part of the result:
 * adding, removing or moving one changes the players a seed gives. RevenueCountries can supply the
 * country list, and must then run before the parse.
 */
#include "app/simulate/Population.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace app::sim {
namespace {
using json = nlohmann::json;

[[noreturn]] void Refuse(const std::string& file, const std::string& place, const std::string& what) {
  throw PopulationError(file + ": " + (place.empty() ? "/" : place) + ": " + what);
}

// splitmix64
std::uint64_t Mix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// The shift keeps the top 53 bits, as many as a double holds exactly, so the result is at least 0
// and below 1. A test such as Unit(state) < chance therefore never passes at chance 0 and always
// passes at chance 1.
double Unit(std::uint64_t& state) { return static_cast<double>(Mix(state) >> 11) * 0x1.0p-53; }
double Draw(const Range& r, std::uint64_t& state) {
  // A fixed range still uses up one draw, so turning a number into a uniform range does not by
  // itself shift the draws that follow.
  return r.low == r.high ? (Unit(state), r.low) : r.low + (r.high - r.low) * Unit(state);
}
// Gives each whole number in the range the same chance: for 2.5 to 5, lo is 3 and hi is 5, and a u
// of 0.5 gives 3 + floor(1.5) = 4. The range must hold a whole number, which ReadRange checks when
// `whole` is set.
int DrawWhole(const Range& r, std::uint64_t& state) {
  const double lo = std::ceil(r.low), hi = std::floor(r.high);
  const double u = Unit(state);
  return static_cast<int>(lo + std::floor(u * (hi - lo + 1.0)));
}

// Holds a reference to the caller's file name, so it must not outlive that string.
struct Reader {
  const std::string& file;

  // A number, or {"uniform": [low, high]}; `lo`..`hi` bound every value.
  Range ReadRange(const json& value, const std::string& place, double lo, double hi, bool whole = false) const {
    Range r;
    if (value.is_number()) {
      r.low = r.high = value.get<double>();
    } else if (value.is_object() && value.size() == 1 && value.contains("uniform") && value["uniform"].is_array() &&
               value["uniform"].size() == 2 && value["uniform"][0].is_number() && value["uniform"][1].is_number()) {
      r.low = value["uniform"][0].get<double>();
      r.high = value["uniform"][1].get<double>();
      if (r.low > r.high) Refuse(file, place + "/uniform", "the low bound is above the high bound");
    } else {
      Refuse(file, place, "expected a number or {\"uniform\": [low, high]}");
    }
    const std::string bounds = "from " + Num(lo) + (std::isinf(hi) ? " on" : " to " + Num(hi));
    if (!(r.low >= lo && r.high <= hi)) Refuse(file, place, "must be " + bounds + ", got " + value.dump());
    // {"uniform": [2.2, 2.8]} can be within the bounds, yet its ceil 3 is above its floor 2;
    // DrawWhole would return 3, which lies outside the range.
    if (whole && std::floor(r.high) < std::ceil(r.low)) Refuse(file, place, "holds no whole number");
    return r;
  }
  static std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
};

}  // namespace

Population ParsePopulation(const std::string& text, const std::string& file,
                           const std::vector<std::string>& countries) {
  json doc;
  try {
    doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    throw PopulationError(file + ": not JSON (byte " + std::to_string(e.byte) + ")");
  }
  Population pop;
  pop.file = file;
  pop.text = text;
  const Reader read{file};
  if (!doc.is_object()) Refuse(file, "", "expected an object with \"segments\"");
  // Unknown fields are refused rather than skipped, so a misspelt optional field cannot quietly
  // leave its default in force. "about" is accepted but not read.
  for (const auto& [key, value] : doc.items())
    if (key != "segments" && key != "about")
      Refuse(file, "/" + key, "not a field of a population (fields: segments, about)");
  if (!doc.contains("segments") || !doc["segments"].is_array() || doc["segments"].empty())
    Refuse(file, "/segments", "expected a list of at least one segment");
  const std::set<std::string> known(countries.begin(), countries.end());
  std::set<std::string> names;
  for (std::size_t i = 0; i < doc["segments"].size(); ++i) {
    const json& s = doc["segments"][i];
    const std::string at = "/segments/" + std::to_string(i);
    if (!s.is_object()) Refuse(file, at, "expected an object");
    Segment seg;
    static const std::set<std::string> fields = {"name",
                                                 "weight",
                                                 "watch_ads",
                                                 "offer_chance",
                                                 "click_chance",
                                                 "skip_level_chance",
                                                 "not_like_chance",
                                                 "countries",
                                                 "fill_rate",
                                                 "offline",
                                                 "levels_per_session",
                                                 "hours_between_sessions",
                                                 "quit_chance"};
    for (const auto& [key, value] : s.items())
      if (!fields.count(key)) Refuse(file, at + "/" + key, "not a field of a segment");
    if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
      Refuse(file, at + "/name", "expected a name");
    seg.name = s["name"].get<std::string>();
    // A drawn player carries only its segment's name, so two segments with one name could not be
    // told apart later.
    if (!names.insert(seg.name).second) Refuse(file, at + "/name", "a second segment named '" + seg.name + "'");
    if (!s.contains("weight") || !s["weight"].is_number() || !(s["weight"].get<double>() > 0.0) ||
        !std::isfinite(s["weight"].get<double>()))
      Refuse(file, at + "/weight",
             "must be a number above 0" + (s.contains("weight") ? ", got " + s["weight"].dump() : ""));
    seg.weight = s["weight"].get<double>();
    auto chance = [&](const char* key, Range& into) {
      if (s.contains(key)) into = read.ReadRange(s[key], at + "/" + key, 0.0, 1.0);
    };
    chance("watch_ads", seg.watchAds);
    chance("offer_chance", seg.offerChance);
    chance("click_chance", seg.clickChance);
    chance("skip_level_chance", seg.skipLevelChance);
    chance("not_like_chance", seg.notLikeChance);
    chance("fill_rate", seg.fillRate);
    chance("quit_chance", seg.quitChance);
    if (s.contains("levels_per_session"))
      seg.levelsPerSession = read.ReadRange(s["levels_per_session"], at + "/levels_per_session", 1.0, 1000.0, true);
    if (s.contains("hours_between_sessions"))
      seg.hoursBetweenSessions = read.ReadRange(s["hours_between_sessions"], at + "/hours_between_sessions", 0.0,
                                                24.0 * 365);
    if (s.contains("offline")) {
      const json& o = s["offline"];
      if (!o.is_object()) Refuse(file, at + "/offline", "expected {\"chance\": ..., \"frames\": ...}");
      for (const auto& [key, value] : o.items())
        if (key != "chance" && key != "frames")
          Refuse(file, at + "/offline/" + key, "not a field of offline (chance, frames)");
      if (o.contains("chance")) seg.offlineChance = read.ReadRange(o["chance"], at + "/offline/chance", 0.0, 1.0);
      if (o.contains("frames")) seg.offlineFrames = read.ReadRange(o["frames"], at + "/offline/frames", 1.0, 1e7, true);
    }
    if (s.contains("countries")) {
      const json& c = s["countries"];
      if (!c.is_object() || c.empty()) Refuse(file, at + "/countries", "expected {\"US\": weight, ...}");
      // Drops the default US entry, so the listed countries replace it instead of joining it. They
      // come in key order, not file order, since json keeps its objects sorted.
      seg.countries.clear();
      for (const auto& [cc, w] : c.items()) {
        const std::string place = at + "/countries/" + cc;
        if (!known.count(cc)) {
          std::string list;
          for (const std::string& k : countries) list += (list.empty() ? "" : ", ") + k;
          Refuse(file, place, "a country the revenue table does not know (it knows " + list + ")");
        }
        if (!w.is_number() || !(w.get<double>() > 0.0) || !std::isfinite(w.get<double>()))
          Refuse(file, place, "must be a number above 0, got " + w.dump());
        seg.countries.emplace_back(cc, w.get<double>());
      }
    }
    pop.segments.push_back(std::move(seg));
  }
  return pop;
}

Population LoadPopulation(const std::string& file, const std::vector<std::string>& countries) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PopulationError(file + ": cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParsePopulation(text, file, countries);
}

std::vector<std::string> RevenueCountries(const std::string& revenueFile) {
  std::ifstream in(revenueFile, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Exceptions are off: text that does not parse gives a discarded value, which is not an object,
  // so the result is an empty list, as for a file that cannot be opened.
  const json doc = json::parse(text, nullptr, false, true);
  std::vector<std::string> out;
  if (doc.is_object() && doc.contains("revenues") && doc["revenues"].is_object())
    for (const auto& [cc, row] : doc["revenues"].items()) out.push_back(cc);
  return out;
}

PlayerDraw DrawPlayer(const Population& population, std::uint64_t seed, int index, int maxLevels) {
  PlayerDraw p;
  p.index = index;
  std::uint64_t state = seed ^ (0xA5A5A5A5ull + static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull);
  Mix(state);
  // Taken before any draw that depends on the population, so a simulation seed and an index give
  // the same player seed whatever the population. The shift keeps it within a signed 64-bit
  // integer.
  p.seed = Mix(state) >> 1;  // a seed the command line can hold as it stands
  double total = 0.0;
  for (const Segment& s : population.segments) total += s.weight;
  double pick = Unit(state) * total;
  // The last segment is the fallback should rounding leave pick past every weight. With weights 1
  // and 3 and a Unit of 0.5, pick is 2: not below 1, so it drops to 1, which is below 3, and the
  // second segment is taken.
  const Segment* seg = &population.segments.back();
  for (const Segment& s : population.segments) {
    if (pick < s.weight) {
      seg = &s;
      break;
    }
    pick -= s.weight;
  }
  p.segment = seg->name;
  double countryTotal = 0.0;
  for (const auto& [cc, w] : seg->countries) countryTotal += w;
  double c = Unit(state) * countryTotal;
  p.country = seg->countries.back().first;
  for (const auto& [cc, w] : seg->countries) {
    if (c < w) {
      p.country = cc;
      break;
    }
    c -= w;
  }
  p.watchAds = Draw(seg->watchAds, state);
  p.offerChance = Draw(seg->offerChance, state);
  p.clickChance = Draw(seg->clickChance, state);
  p.skipLevelChance = Draw(seg->skipLevelChance, state);
  p.notLikeChance = Draw(seg->notLikeChance, state);
  p.fillRate = Draw(seg->fillRate, state);
  p.quitChance = Draw(seg->quitChance, state);
  const double offlineChance = Draw(seg->offlineChance, state);
  // The level after which the player quits: each level's end is a chance to.
  p.levels = maxLevels;
  // The last level needs no draw, as the cap ends play there anyway. With a cap of 10, a quit
  // chance of 0 leaves 10 levels and a chance of 1 gives 1.
  for (int level = 1; level < maxLevels; ++level)
    if (Unit(state) < p.quitChance) {
      p.levels = level;
      break;
    }
  for (int left = p.levels; left > 0;) {
    PlayerDraw::Session s;
    // At least 1, so that `left` falls in each pass and the loop ends, and at most `left`, so that
    // the sessions add up to p.levels: 12 levels at 5 a session give 5, 5 and 2.
    s.levels = std::min(left, std::max(1, DrawWhole(seg->levelsPerSession, state)));
    s.awayHours = p.sessions.empty() ? (Unit(state), 0.0) : Draw(seg->hoursBetweenSessions, state);
    if (Unit(state) < offlineChance) {
      // Somewhere in the session's first levels (a level takes a thousand frames or more).
      s.offlineFirst = 600 + static_cast<std::int64_t>(Unit(state) * 1200.0 * s.levels);
      // The last frame is inclusive, hence the -1: a start at 600 with 600 frames ends at 1199.
      // The start is never below 600, so it cannot be mistaken for the 0 that means no spell.
      s.offlineLast = s.offlineFirst + DrawWhole(seg->offlineFrames, state) - 1;
    }
    left -= s.levels;
    p.sessions.push_back(s);
  }
  return p;
}

}  // namespace app::sim
