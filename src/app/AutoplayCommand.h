#pragma once
// `lifegame autoplay`: the bot plays the game headless; a table of the levels, a summary, and the
// run's files in the output folder.
#include <string>

#include "app/autoplay/Autoplay.h"

namespace app {

struct AutoplayRequest {
  AutoplayOptions options;
  std::string aim = "win";
  bool quiet = false;
};

// Checks the arguments (exit 2 with one line when they are wrong, before the save is touched), runs,
// prints, and returns the exit code: 0 when every level ended as the aim wanted, 1 on a fault.
int RunAutoplay(const AutoplayRequest& request);

}  // namespace app
