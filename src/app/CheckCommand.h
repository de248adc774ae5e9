#pragma once
// `lifegame check [DIR]`: every scene, prefab and asset, the localization tables and the build settings.
#include <iosfwd>
#include <string>

namespace app {

// Prints a line per file to `out` (standard output); returns the exit code: 0 when everything
// loaded, 1 on any fault.
int RunCheck(const std::string& dir, std::ostream& out);
int RunCheck(const std::string& dir);

}  // namespace app
