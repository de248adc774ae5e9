/*
 * Gathers player summaries into per-variant totals and turns them into a JSON report and an HTML
 * page. VariantFold::Add takes one summary at a time and keeps sums, lists for the medians and one
 * Played record per player; all players must be added before BuildReport runs. BuildReport calls
 * Figures for each variant and Compare for each one after the first, which serves as the base.
 * ReportHtml reads nothing but that JSON, so a key renamed in Figures or Compare must be renamed
 * there too.
 */
#include "app/simulate/Report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace app::sim {
using json = nlohmann::ordered_json;

namespace {

// With 1000 differences, Compare's interval runs from the 25th to the 975th smallest.
constexpr int kBootstrapRounds = 1000;

double Mean(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x;
  return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

// The q-quantile by nearest rank of sorted values.
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  // Four values at q 0.5 give rank 2, so the second smallest is returned; the two middle values
  // are not averaged. The vector came in by value, so sorting it leaves the caller's order alone.
  const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
  return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

using Played = VariantFold::Played;
using Players = std::vector<const Played*>;

// The headline figures of a set of players, each a function of the whole set (a ratio is a ratio of
// sums, not a mean of ratios).
struct Headline {
  const char* name;
  // Must accept an empty set, and a set that holds the same player several times, as Compare's
  // resamples do.
  double (*of)(const Players&);
};
double RevenuePerPlayer(const Players& ps) {
  double s = 0.0;
  for (const Played* p : ps) s += p->revenue;
  return ps.empty() ? 0.0 : s / static_cast<double>(ps.size());
}
double LevelsPerPlayer(const Players& ps) {
  double s = 0.0;
  for (const Played* p : ps) s += p->levels;
  return ps.empty() ? 0.0 : s / static_cast<double>(ps.size());
}
double PlayMinutesPerPlayer(const Players& ps) {
  double s = 0.0;
  for (const Played* p : ps) s += p->playSeconds / 60.0;
  return ps.empty() ? 0.0 : s / static_cast<double>(ps.size());
}
// Counts the ads in Played, which are interstitial and rewarded ones, not banners. A player with
// 10 ads in 5 levels and one with none in 15 give 10 / 20 = 0.5, where a mean of their ratios
// would give 1.
double AdsPerLevel(const Players& ps) {
  double ads = 0.0, levels = 0.0;
  for (const Played* p : ps) {
    ads += p->ads;
    levels += p->levels;
  }
  return levels > 0 ? ads / levels : 0.0;
}
// A row added here shows up in each variant's headline, in the comparison and in both HTML tables,
// since all of them loop over the rows or the keys they produce.
constexpr Headline kHeadlines[] = {{"revenue_per_player", RevenuePerPlayer},
                                   {"levels_per_player", LevelsPerPlayer},
                                   {"play_minutes_per_player", PlayMinutesPerPlayer},
                                   {"ads_per_level", AdsPerLevel}};

Players All(const VariantFold& v) {
  Players out;
  // The pointers lead into played_, so they hold only until the next Add, which may move its
  // elements.
  for (const Played& p : v.played_) out.push_back(&p);
  return out;
}

json Figures(const VariantFold& v) {
  const Players ps = All(v);
  json f;
  // Faulted players count here but in none of the averages below, which cover played ones only.
  f["players"] = v.played_.size() + v.faults_.size();
  f["players_played"] = v.played_.size();
  f["players_faulted"] = v.faults_.size();
  json headline;
  for (const Headline& h : kHeadlines) headline[h.name] = h.of(ps);
  f["headline"] = headline;

  // With nobody played, every sum is 0, and dividing by 1 gives 0 figures instead of NaN.
  const double n = ps.empty() ? 1.0 : static_cast<double>(ps.size());
  json rev;
  rev["mean"] = Mean(v.revenue_);
  rev["median"] = Quantile(v.revenue_, 0.5);
  json deciles = json::array();
  for (int d = 1; d <= 9; ++d) deciles.push_back(Quantile(v.revenue_, d / 10.0));
  rev["deciles"] = deciles;
  json seg = json::object(), ctry = json::object(), plc = json::object();
  // No zero division here: a group comes into being in Add, which counts a player into it at once.
  for (const auto& [k, g] : v.bySegment_) seg[k] = {{"players", g.players}, {"mean", g.revenue / g.players}};
  for (const auto& [k, g] : v.byCountry_) ctry[k] = {{"players", g.players}, {"mean", g.revenue / g.players}};
  for (const auto& [k, sum] : v.byPlacement_) plc[k] = sum / n;
  rev["by_segment"] = seg;
  rev["by_country"] = ctry;
  rev["by_placement_per_player"] = plc;
  f["revenue"] = rev;
  f["ads"] = {{"per_level", v.levels_ > 0 ? v.ads_ / v.levels_ : 0.0},
              {"per_minute", v.minutes_ > 0 ? v.ads_ / v.minutes_ : 0.0},
              {"interstitials_per_player", v.interstitials_ / n},
              {"rewarded_per_player", v.rewarded_ / n},
              {"banner_shows_per_player", v.banners_ / n}};
  f["funnel"] = v.funnel_;
  f["sessions"] = {{"per_player", v.sessions_ / n},
                   {"median", Quantile(v.sessionCounts_, 0.5)},
                   {"play_minutes_mean", v.minutes_ / n},
                   {"play_minutes_median", Quantile(v.playMinutes_, 0.5)},
                   {"reminders_scheduled_per_player", v.reminders_ / n}};
  json coinRows = json::array();
  for (std::size_t l = 0; l < v.coins_.size(); ++l) {
    const VariantFold::CoinSum& c = v.coins_[l];
    // The means of a row are over the players with coin data at that level, not over all players,
    // so the later rows describe only those who got that far. Levels nobody reached get no row.
    if (c.players == 0) continue;
    const double k = c.players;
    coinRows.push_back({{"level", l},
                        {"players", c.players},
                        {"earned", c.earned / k},
                        {"spent", c.spent / k},
                        {"balance", c.balance / k}});
  }
  f["coins_by_level"] = coinRows;
  f["gifts"] = {{"opens_per_player", v.giftOpens_ / n}, {"taken_per_player", v.giftTaken_ / n}};
  f["shop_unlocks_per_player"] = v.unlocks_ / n;
  f["bonus_offers"] = {{"taken_per_player", v.bonus_ / n}, {"share_of_players", v.bonusPlayers_ / n}};
  json ms = json::object();
  // The share is of all played players, but the medians cover only those who hit the milestone: 2
  // of 10 gives a share of 0.2 and medians of two values.
  for (const auto& [name, m] : v.milestones_)
    ms[name] = {{"share", m.players / n},
                {"median_level", Quantile(m.levels, 0.5)},
                {"median_minute", Quantile(m.minutes, 0.5)}};
  f["milestones"] = ms;
  return f;
}

// splitmix64, for the bootstrap's resamples.
std::uint64_t Mix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The variant against the base, over the players that played in both (the same players: paired).
json Compare(const VariantFold& base, const VariantFold& variant, std::uint64_t seed) {
  // Players are matched by index. One that faulted in either variant has no Played record there
  // and drops out of both sides, so a[i] and b[i] are the same player.
  std::map<int, const Played*> inBase;
  for (const Played& p : base.played_) inBase[p.player] = &p;
  Players a, b;
  for (const Played& p : variant.played_) {
    const auto it = inBase.find(p.player);
    if (it == inBase.end()) continue;
    a.push_back(it->second);
    b.push_back(&p);
  }
  json out;
  out["players_paired"] = a.size();
  for (const Headline& h : kHeadlines) {
    // Taken over the paired players only, so these can differ from the headline figures of the
    // same variants when a life faulted.
    const double x = h.of(a), y = h.of(b);
    std::vector<double> diffs;
    // Restarted for each headline, so all figures are judged on the same resamples, and the same
    // report seed gives the same intervals again.
    std::uint64_t state = seed ^ 0xB0075B0075ull;
    Players ra(a.size()), rb(b.size());
    // The emptiness test also guards the modulo below. Without pairs, diffs stays empty and
    // Quantile gives 0 for both ends of the interval.
    for (int round = 0; round < kBootstrapRounds && !a.empty(); ++round) {
      for (std::size_t i = 0; i < a.size(); ++i) {
        // One pick serves both sides, which keeps the pairing: what varies between rounds is which
        // players are in the set, not how a base player is matched to a variant player. Separate
        // picks would add the spread between players to the interval.
        const std::size_t pick = static_cast<std::size_t>(Mix(state) % a.size());
        ra[i] = a[pick];
        rb[i] = b[pick];
      }
      diffs.push_back(h.of(rb) - h.of(ra));
    }
    out[h.name] = {
        {"base", x}, {"variant", y}, {"difference", y - x}, {"ci95", {Quantile(diffs, 0.025), Quantile(diffs, 0.975)}}};
  }
  return out;
}

}  // namespace

// The per-level tables have a slot for each level from 0 to maxLevels, hence the + 1; with a
// maximum of 10 there are 11.
VariantFold::VariantFold(std::string name, int maxLevels)
    : name_(std::move(name)),
      maxLevels_(maxLevels),
      byPlacement_{{"interstitial", 0.0}, {"banner", 0.0}},  // always a row, 0 when nothing paid there
      funnel_(static_cast<std::size_t>(maxLevels) + 1, 0),
      coins_(static_cast<std::size_t>(maxLevels) + 1) {}

void VariantFold::Add(const json& p) {
  // Must come first: a faulted life's summary may stop short, and the reads below expect their
  // fields to be there. Such a life is kept only for the fault list and touches no figure.
  if (p.contains("fault")) {
    faults_.push_back({p["player"].get<int>(), p["seed"].get<std::uint64_t>(), p["fault"].get<std::string>()});
    return;
  }
  const double r = p["revenue"].get<double>();
  const int ads = p["ads"]["interstitial"].get<int>() + p["ads"]["rewarded"].get<int>();
  played_.push_back({p["player"].get<int>(), r, p["levels"].get<double>(), p["play_seconds"].get<double>(),
                     static_cast<double>(ads)});
  revenue_.push_back(r);
  for (Group* g : {&bySegment_[p["segment"].get<std::string>()], &byCountry_[p["country"].get<std::string>()]}) {
    ++g->players;
    g->revenue += r;
  }
  // A placement not seen before gets its own row, starting from 0.
  for (const auto& [key, value] : p["revenue_by_placement"].items()) byPlacement_[key] += value.get<double>();
  interstitials_ += p["ads"]["interstitial"].get<int>();
  rewarded_ += p["ads"]["rewarded"].get<int>();
  banners_ += p["ads"]["banner"].get<int>();
  ads_ += ads;
  levels_ += p["levels"].get<int>();
  const double m = p["play_seconds"].get<double>() / 60.0;
  minutes_ += m;
  playMinutes_.push_back(m);
  sessions_ += p["sessions"].get<int>();
  sessionCounts_.push_back(p["sessions"].get<int>());
  bonus_ += p["bonus_taken"].get<int>();
  // The one field here that may be absent; it then counts as 0.
  reminders_ += p.value("reminders_scheduled", 0);
  bonusPlayers_ += p["bonus_taken"].get<int>() > 0;
  giftTaken_ += p["gift_taken"].get<int>();
  giftOpens_ += p["gift_opens"].get<int>();
  unlocks_ += p["shop_unlocks"].get<int>();
  // Capped so that the index stays inside funnel_. A player with 3 levels adds one to slots 0, 1,
  // 2 and 3, so slot 0 holds all played players and the counts never rise from one level to the
  // next.
  const int reached = std::min(maxLevels_, p["levels"].get<int>());
  for (int l = 0; l <= reached; ++l) ++funnel_[static_cast<std::size_t>(l)];
  const json& c = p["coins"];
  // Row l holds earned, spent and balance, in that order, for player level l. Rows past maxLevels
  // are left out, and a player with fewer rows is not counted at the levels after them.
  for (std::size_t l = 0; l < c.size() && l < coins_.size(); ++l) {
    coins_[l].earned += c[l][0].get<double>();
    coins_[l].spent += c[l][1].get<double>();
    coins_[l].balance += c[l][2].get<double>();
    ++coins_[l].players;
  }
  for (const auto& [name, when] : p["milestones"].items()) {
    Milestone& ms = milestones_[name];
    ++ms.players;
    ms.levels.push_back(when[0].get<double>());
    ms.minutes.push_back(when[1].get<double>());
  }
}

// The order of `variants` matters, as the first is the base. Their names must differ, because they
// are the keys of "variants" and "comparison" and a second one would overwrite the first. `replay`
// is called once per fault, with the player's index and the variant's name, and its text goes into
// the report as it is.
json BuildReport(const ReportHeader& header, const std::vector<VariantFold>& variants,
                 const std::function<std::string(int, const std::string&)>& replay) {
  json r;
  r["program"] = header.program;
  r["population"] = header.population;
  r["players"] = header.players;
  r["levels_max"] = header.maxLevels;
  r["seed"] = header.seed;
  json vs = json::object();
  for (const VariantFold& v : variants) vs[v.name()] = Figures(v);
  r["variants"] = vs;
  // A single variant leaves the key out altogether, which ReportHtml tests for.
  if (variants.size() > 1) {
    json cmp = json::object();
    for (std::size_t i = 1; i < variants.size(); ++i)
      cmp[variants[i].name()] = Compare(variants[0], variants[i], header.seed);
    r["comparison"] = cmp;
  }
  json faults = json::array();
  for (const VariantFold& v : variants)
    for (const VariantFold::Fault& f : v.faults_)
      faults.push_back({{"variant", v.name()},
                        {"player", f.player},
                        {"seed", f.seed},
                        {"fault", f.text},
                        {"replay", replay(f.player, v.name())}});
  r["faults"] = faults;
  return r;
}

namespace {

// Leaves the single quote as it is, so the result belongs between tags, where the callers here put
// it, and not inside the single-quoted attributes that Bars writes.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Num(double v, int digits = 3) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// A bar chart: one bar per (label, value), the value written above.
std::string Bars(const std::vector<std::pair<std::string, double>>& bars, const std::string& title, int digits = 3) {
  std::size_t longest = 0;
  for (const auto& b : bars) longest = std::max(longest, b.first.size());
  // Long labels are written slanted below their bars.
  const bool slant = longest > 6;
  // The height grows with the label space, so the bars always have 156 units: labels of 12
  // characters give bottom 90 and h 270, and 270 - 24 - 90 = 156; short labels give 220 - 24 - 40.
  // The extra 120 on the left takes the slanted labels, which run down and to the left.
  const int left = slant ? 120 : 0, w = 640 + left, top = 24, bottom = slant ? 30 + static_cast<int>(longest) * 5 : 40,
            h = 180 + bottom;
  double max = 0.0;
  for (const auto& b : bars) max = std::max(max, b.second);
  // Keeps the division below from being 0 / 0 when every value is 0; the bars then have no height.
  if (max <= 0) max = 1;
  std::ostringstream svg;
  svg << "<figure><figcaption>" << Escape(title) << "</figcaption><svg xmlns='http://www.w3.org/2000/svg' width='" << w
      << "' height='" << h << "' viewBox='0 0 " << w << ' ' << h << "'>";
  const double slot = bars.empty() ? w : static_cast<double>(w - left) / bars.size();
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double bh = (h - top - bottom) * bars[i].second / max;
    // A bar fills the middle 80% of its slot: ten bars with short labels get slots of 64, each
    // with a gap of 6.4 on either side and a bar of 51.2. That puts its centre at x + slot * 0.4,
    // which both texts use.
    const double x = left + i * slot + slot * 0.1;
    svg << "<rect x='" << Num(x, 1) << "' y='" << Num(h - bottom - bh, 1) << "' width='" << Num(slot * 0.8, 1)
        << "' height='" << Num(bh, 1) << "' fill='#4a7bd0'/>";
    svg << "<text x='" << Num(x + slot * 0.4, 1) << "' y='" << Num(h - bottom - bh - 4, 1)
        << "' font-size='10' text-anchor='middle'>" << Num(bars[i].second, digits) << "</text>";
    // Kept as strings because the same point is the text's anchor and the centre of its rotation,
    // so a slanted label still ends under its own bar.
    const std::string lx = Num(x + slot * 0.4, 1), ly = std::to_string(h - bottom + 14);
    svg << "<text x='" << lx << "' y='" << ly << "' font-size='10' text-anchor='" << (slant ? "end" : "middle") << "'"
        << (slant ? " transform='rotate(-35 " + lx + " " + ly + ")'" : std::string()) << ">" << Escape(bars[i].first)
        << "</text>";
  }
  svg << "</svg></figure>";
  return svg.str();
}

// Escapes every cell itself, so callers pass plain text; text escaped beforehand would show its
// entities.
std::string Table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows) {
  std::ostringstream t;
  t << "<table><tr>";
  for (const auto& h : head) t << "<th>" << Escape(h) << "</th>";
  t << "</tr>";
  for (const auto& row : rows) {
    t << "<tr>";
    for (const auto& c : row) t << "<td>" << Escape(c) << "</td>";
    t << "</tr>";
  }
  t << "</table>";
  return t.str();
}

}  // namespace

// Apart from "comparison", keys are read without a test, so `r` must have the full shape that
// BuildReport gives it.
std::string ReportHtml(const json& r) {
  std::ostringstream h;
  h << "<!DOCTYPE html><html><head><meta charset='utf-8'><title>lifegame simulate: " << r["players"].get<int>()
    << " players</title><style>body{font:14px sans-serif;margin:2em;max-width:1100px}table{border-collapse:collapse;"
       "margin:.5em 0 1.5em}td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}th{background:#eee}"
       "figure{margin:1em 0}figcaption{font-weight:bold}h2{border-bottom:1px solid #aaa}</style></head><body>";
  h << "<h1>Simulation: " << r["players"].get<int>() << " players, up to " << r["levels_max"].get<int>()
    << " levels</h1>";
  // The seed is printed with dump() to keep all its digits; passing it through Num as a double
  // could round one above 2^53.
  h << "<p>Population " << Escape(r["population"].get<std::string>()) << ", seed " << r["seed"].dump() << ", program "
    << Escape(r["program"].get<std::string>()) << ".</p>";
  if (r.contains("comparison")) {
    h << "<h2>Variants against the base</h2>";
    std::vector<std::vector<std::string>> rows;
    for (const auto& [name, cmp] : r["comparison"].items())
      for (const auto& [figure, v] : cmp.items()) {
        // "players_paired" is a plain number among the figure objects and has no row here.
        if (!v.is_object()) continue;
        rows.push_back({name, figure, Num(v["base"].get<double>(), 4), Num(v["variant"].get<double>(), 4),
                        Num(v["difference"].get<double>(), 4),
                        Num(v["ci95"][0].get<double>(), 4) + " .. " + Num(v["ci95"][1].get<double>(), 4)});
      }
    h << Table({"variant", "figure", "base", "variant", "difference", "95% interval (bootstrap over players)"}, rows);
  }
  for (const auto& [name, f] : r["variants"].items()) {
    h << "<h2>" << Escape(name) << "</h2>";
    h << "<p>" << f["players_played"].get<int>() << " players played, " << f["players_faulted"].get<int>()
      << " faulted.</p>";
    std::vector<std::vector<std::string>> head;
    for (const auto& [k, v] : f["headline"].items()) head.push_back({k, Num(v.get<double>(), 4)});
    h << Table({"headline", "value"}, head);
    const json& rev = f["revenue"];
    std::vector<std::pair<std::string, double>> dec;
    // Index 0 becomes p10 and index 8 becomes p90, matching the 1 to 9 loop in Figures.
    for (std::size_t d = 0; d < rev["deciles"].size(); ++d)
      dec.push_back({"p" + std::to_string((d + 1) * 10), rev["deciles"][d].get<double>()});
    h << Bars(dec,
              "Revenue per player (USD), deciles; mean " + Num(rev["mean"].get<double>(), 4) + ", median " +
                  Num(rev["median"].get<double>(), 4),
              4);
    std::vector<std::pair<std::string, double>> plc;
    for (const auto& [k, v] : rev["by_placement_per_player"].items()) plc.push_back({k, v.get<double>()});
    h << Bars(plc, "Revenue per player by placement (USD)", 4);
    std::vector<std::vector<std::string>> seg;
    for (const auto& [k, v] : rev["by_segment"].items())
      seg.push_back({"segment " + k, std::to_string(v["players"].get<int>()), Num(v["mean"].get<double>(), 4)});
    for (const auto& [k, v] : rev["by_country"].items())
      seg.push_back({"country " + k, std::to_string(v["players"].get<int>()), Num(v["mean"].get<double>(), 4)});
    h << Table({"group", "players", "revenue per player"}, seg);
    std::vector<std::pair<std::string, double>> funnel;
    // The first bar is level 0, which every played player has, so the others can be read against
    // it.
    for (std::size_t l = 0; l < f["funnel"].size(); ++l)
      funnel.push_back({std::to_string(l), f["funnel"][l].get<double>()});
    h << Bars(funnel, "Level funnel: players reaching each player level", 0);
    std::vector<std::pair<std::string, double>> balance;
    std::vector<std::vector<std::string>> coinRows;
    for (const json& c : f["coins_by_level"]) {
      balance.push_back({std::to_string(c["level"].get<int>()), c["balance"].get<double>()});
      coinRows.push_back({std::to_string(c["level"].get<int>()), std::to_string(c["players"].get<int>()),
                          Num(c["earned"].get<double>(), 1), Num(c["spent"].get<double>(), 1),
                          Num(c["balance"].get<double>(), 1)});
    }
    h << Bars(balance, "Coin balance after each player level (mean)", 0);
    h << Table({"level", "players", "earned", "spent", "balance"}, coinRows);
    std::vector<std::vector<std::string>> misc;
    // These groups must stay flat objects of numbers; a nested object or a text in one would make
    // get<double> throw.
    for (const char* group : {"ads", "sessions", "gifts", "bonus_offers"})
      for (const auto& [k, v] : f[group].items())
        misc.push_back({std::string(group) + " " + k, Num(v.get<double>(), 3)});
    misc.push_back({"shop unlocks per player", Num(f["shop_unlocks_per_player"].get<double>(), 3)});
    h << Table({"figure", "value"}, misc);
    std::vector<std::vector<std::string>> ms;
    for (const auto& [k, v] : f["milestones"].items())
      ms.push_back({k, Num(v["share"].get<double>() * 100, 1) + "%", Num(v["median_level"].get<double>(), 0),
                    Num(v["median_minute"].get<double>(), 1)});
    h << Table({"milestone", "players", "median player level", "median minute of play"}, ms);
  }
  if (!r["faults"].empty()) {
    h << "<h2>Faults</h2>";
    std::vector<std::vector<std::string>> rows;
    // The replay text stands beside the seed and the player's index, so a fault can be traced from
    // its row alone.
    for (const json& f : r["faults"])
      rows.push_back({f["variant"].get<std::string>(), std::to_string(f["player"].get<int>()), f["seed"].dump(),
                      f["fault"].get<std::string>(), f["replay"].get<std::string>()});
    h << Table({"variant", "player", "seed", "fault", "replay"}, rows);
  }
  h << "</body></html>\n";
  return h.str();
}

}  // namespace app::sim
