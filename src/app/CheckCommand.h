#pragma once
// `lifegame check [DIR]`: every scene, prefab and asset, the localization tables and the build settings.
#include <iosfwd>
#include <string>

namespace app {

// Prints a line per file to `out` (standard output); returns the exit code: 0 when everything
// loaded, 1 on any fault. `json`: the faults as JSON lines (engine::content::CheckOptions) instead
// of a line per file.
int RunCheck(const std::string& dir, std::ostream& out, bool json = false);
int RunCheck(const std::string& dir, bool json = false);

}  // namespace app
