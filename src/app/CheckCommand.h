#pragma once
// `lifegame check [DIR]`: every scene, prefab and asset, the localization tables and the build settings.
#include <string>

namespace app {

// Returns the exit code: 0 when everything loaded, 1 on any fault. `json`: the faults as JSON
// lines (engine::content::CheckOptions) instead of a line per file.
int RunCheck(const std::string& dir, bool json = false);

}  // namespace app
