#pragma once
// Population: who the simulated players are. A population file (JSON, see README.md, "Simulating
// players") lists segments with weights; each segment gives, per player, distributions of
// how that player treats ads and offers, where they live, how good their network is, and how they
// play in sessions. A player's draws come from the simulation's seed and the player's index only, so
// any player can be played again alone.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace app::sim {

// A file that cannot be used: the message names the file and the place in it ("pop.json: /segments/0/
// weight: must be a number above 0").
class PopulationError : public std::runtime_error {
 public:
  explicit PopulationError(const std::string& message) : std::runtime_error(message) {}
};

// A number drawn per player: fixed, or uniform between two bounds.
struct Range {
  double low = 0.0;
  double high = 0.0;
};

struct Segment {
  std::string name;
  double weight = 1.0;
  Range watchAds{0.5, 0.5};     // per ad: watched to its end
  Range offerChance{0.5, 0.5};  // per offer: taken
  Range clickChance{0.0, 0.0};  // per rewarded ad: clicked
  Range skipLevelChance{0.0, 0.0};
  Range notLikeChance{0.0, 0.0};
  std::vector<std::pair<std::string, double>> countries{{"US", 1.0}};  // with weights
  Range fillRate{1.0, 1.0};
  Range offlineChance{0.0, 0.0};      // per session: an offline spell
  Range offlineFrames{600.0, 600.0};  // its length
  Range levelsPerSession{5.0, 5.0};   // whole numbers
  Range hoursBetweenSessions{20.0, 20.0};
  Range quitChance{0.0, 0.0};  // after each level: quits for good
};

struct Population {
  std::string file;
  std::string text;  // the file as read, for the simulation's manifest
  std::vector<Segment> segments;
};

// One player as drawn.
struct PlayerDraw {
  int index = 0;
  std::uint64_t seed = 0;
  std::string segment;
  std::string country;
  double watchAds = 0.0, offerChance = 0.0, clickChance = 0.0, skipLevelChance = 0.0, notLikeChance = 0.0;
  double fillRate = 1.0;
  double quitChance = 0.0;
  int levels = 0;  // how many levels this player plays before quitting (at most the simulation's cap)
  struct Session {
    int levels = 0;
    double awayHours = 0.0;                          // before this session (0 for the first)
    std::int64_t offlineFirst = 0, offlineLast = 0;  // frames; none when 0
  };
  std::vector<Session> sessions;
};

// Reads and checks a population file; `countries` are the ones the revenue table knows.
Population LoadPopulation(const std::string& file, const std::vector<std::string>& countries);
Population ParsePopulation(const std::string& text, const std::string& file, const std::vector<std::string>& countries);

// Player `index` of a simulation with seed `seed`, playing at most `maxLevels` levels.
PlayerDraw DrawPlayer(const Population& population, std::uint64_t seed, int index, int maxLevels);

// The countries of a revenue table file (content/settings/ad_revenue.json), its fallback row too.
std::vector<std::string> RevenueCountries(const std::string& revenueFile);

}  // namespace app::sim
