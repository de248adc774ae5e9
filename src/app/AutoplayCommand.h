#pragma once
// `lifegame autoplay`: the bot plays the game headless; a table of the levels, a summary, and the
// run's files in the output folder.
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"

namespace app {

struct AutoplayRequest {
  AutoplayOptions options;
  std::string aim = "win";
  bool quiet = false;
  std::vector<std::string> offline;  // "FRAME-FRAME" each
};

// "120-600" as the frames 120 to 600; nothing (and `error` set) when the text is not two frame
// numbers from 1 on, the first not after the second.
std::optional<HostOptions::FrameSpan> ParseFrameSpan(const std::string& text, std::string& error);

// Checks the arguments (exit 2 with one line when they are wrong, before the save is touched), runs,
// prints, and returns the exit code: 0 when every level ended as the aim wanted, 1 on a fault.
int RunAutoplay(const AutoplayRequest& request);

}  // namespace app
