#pragma once
// Report: the figures of a simulation, from the players' summaries (PlayerLife), per variant, and
// the variants side by side with the difference and a bootstrap confidence interval over players.
// The figures depend on the summaries only, folded in player order: shards merged give the report
// of one run.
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
#include <map>
#include <string>
#include <vector>

namespace app::sim {

// One variant's players, folded in as their summaries come, in player order: the sums and counts
// of the report, and per player only the few numbers its quantiles and the paired bootstrap need.
// Folding in player order keeps every sum in one order, so the report is the same bytes whichever
// worker, shard or run played each player.
class VariantFold {
 public:
  VariantFold(std::string name, int maxLevels);
  void Add(const nlohmann::ordered_json& summary);

  const std::string& name() const { return name_; }
  int played() const { return static_cast<int>(played_.size()); }
  int faulted() const { return static_cast<int>(faults_.size()); }

  // A played player's headline numbers.
  struct Played {
    int player = 0;
    double revenue = 0, levels = 0, playSeconds = 0, ads = 0;
  };
  struct Fault {
    int player = 0;
    std::uint64_t seed = 0;
    std::string text;
  };
  struct Group {
    int players = 0;
    double revenue = 0;
  };
  struct CoinSum {
    double earned = 0, spent = 0, balance = 0;
    int players = 0;
  };
  struct Milestone {
    int players = 0;
    std::vector<double> levels, minutes;
  };

  // What the report reads.
  std::string name_;
  int maxLevels_;
  std::vector<Played> played_;
  std::vector<Fault> faults_;
  std::vector<double> revenue_, playMinutes_, sessionCounts_;
  std::map<std::string, Group> bySegment_, byCountry_;
  std::map<std::string, double> byPlacement_;
  double interstitials_ = 0, rewarded_ = 0, banners_ = 0, levels_ = 0, minutes_ = 0, sessions_ = 0, ads_ = 0;
  double bonus_ = 0, giftTaken_ = 0, giftOpens_ = 0, unlocks_ = 0, reminders_ = 0;
  int bonusPlayers_ = 0;
  std::vector<int> funnel_;
  std::vector<CoinSum> coins_;
  std::map<std::string, Milestone> milestones_;
};

struct ReportHeader {
  std::string program;     // the program's identity
  std::string population;  // the population file
  int players = 0;         // players of the whole simulation (all shards)
  int maxLevels = 0;
  std::uint64_t seed = 0;
};

// The report; `replay(player, variant)` is the command that plays one faulted player again.
nlohmann::ordered_json BuildReport(const ReportHeader& header, const std::vector<VariantFold>& variants,
                                   const std::function<std::string(int player, const std::string& variant)>& replay);

// report.html: one page, no outside files, charts as SVG.
std::string ReportHtml(const nlohmann::ordered_json& report);

}  // namespace app::sim
