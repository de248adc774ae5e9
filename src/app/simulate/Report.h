#pragma once
// Report: the figures of a simulation, from the players' summaries (PlayerLife), per variant, and
// the variants side by side with the difference and a bootstrap confidence interval over players.
// The figures depend on the summaries only, in player order: shards merged give the report of one run.
//
// A player's summary: player, seed, segment, country, draw, sessions, levels (the player level
// reached), scenes, play_seconds, revenue, revenue_by_placement ("interstitial", "banner",
// "rewarded:<placement>"), ads (displayed: interstitial, rewarded, banner), reminders_scheduled,
// bonus_taken, gift_taken,
// gift_opens, shop_unlocks, coins (per player level: [earned, spent, balance after]), milestones
// (name: [player level, minute of play] when it first fired: the event-analytics events, and the
// attribution events as "attribution:<name>"), fault (when the life faulted).
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app::sim {

struct VariantPlayers {
  std::string name;                          // "base" for the content as it stands
  std::vector<nlohmann::ordered_json> players;  // in player order
};

struct ReportHeader {
  std::string program;     // the program's identity
  std::string population;  // the population file
  int players = 0;         // players of the whole simulation (all shards)
  int maxLevels = 0;
  std::uint64_t seed = 0;
};

// The report; `replay(player, variant)` is the command that plays one faulted player again.
nlohmann::ordered_json BuildReport(const ReportHeader& header, const std::vector<VariantPlayers>& variants,
                                   const std::function<std::string(int player, const std::string& variant)>& replay);

// report.html: one page, no outside files, charts as SVG.
std::string ReportHtml(const nlohmann::ordered_json& report);

}  // namespace app::sim
