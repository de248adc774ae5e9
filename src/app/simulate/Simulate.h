#pragma once
// `lifegame simulate`: many whole lives, each a virtual player drawn from a population file, played
// on a pool of long-lived worker processes (a life's engine is process-wide: one life per process at
// a time, many in turn), and their analytics and saves reduced into one report (report.json,
// report.html) in the output folder. The lives being played keep their files in a scratch folder
// in memory (see Scratch in Simulate.cpp).
//
//   OUT/simulation.json              what was asked: population, players, levels, seed, shard, variants
//   OUT/players/<variant>/<i>.json   each finished player's figures (written whole, or not at all)
//   OUT/work/<variant>/<i>/          the files of a life that faulted or whose worker died
//   OUT/report.json, OUT/report.html
//
// Shards (`--shard K/N`) play the players i with i % N == K - 1; `simulate merge DIR...` puts shard
// folders together into the report one run of all the players gives.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct SimulateRequest {
  std::string population;
  int players = 0;
  int levels = 48;
  std::uint64_t seed = 1;
  int jobs = 0;  // 0: every core
  std::string out = "sim";
  std::string content = "content";
  std::vector<std::string> variants;  // NAME=DIR
  std::string shard;                  // K/N, empty: all players
  bool resume = false;
  std::optional<int> player;  // play this player only (a replay)
  bool quiet = false;
  std::string program = "lifegame";  // how the program was started, for replay commands
  // Checks a content folder as `lifegame check` does (its lines on standard output), returns its exit
  // code; a variant's folder must pass it.
  std::function<int(const std::string&)> check;
};

// Exit 0 when every player played, 1 when a player faulted or the output cannot be written, 2 on bad
// arguments or input (refused before any player runs, naming the file and the place).
int RunSimulate(const SimulateRequest& request);

// Merges the shard folders `dirs` into `out`: the same report as one run of all their players.
int RunSimulateMerge(const std::vector<std::string>& dirs, const std::string& out);

}  // namespace app
