#pragma once
// `lifegame check [DIR]`: every scene, prefab and asset, the localization tables and the build settings.
#include <string>

namespace app {

// Returns the exit code: 0 when everything loaded, 1 on any fault.
int RunCheck(const std::string& dir);

}  // namespace app
