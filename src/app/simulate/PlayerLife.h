#pragma once
// PlayerLife: one simulated player's whole life: the sessions the draw gave, each an autoplay run on
// the player's own save with the calendar moved on by the time away, and then the player's figures,
// read from each session's analytics.jsonl and the save, as an analytics backend would see them.
//
// It runs the engine, whose state is process-wide: one life per process at a time.
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "app/simulate/Population.h"

namespace app::sim {

// Plays the player in `workDir` (its save and each session's files) and returns its summary (see
// Report.h for the fields). A life that faults returns the summary so far with "fault".
nlohmann::ordered_json PlayPlayer(const PlayerDraw& player, const std::string& contentRoot, const std::string& workDir);

}  // namespace app::sim
