#pragma once
// `lifegame check [DIR]`: loads every file of a content folder and reports one line per file.
#include <ostream>
#include <string>

namespace engine::content {

// Checks `dir` (default "content/" in the program): build_list.json, then every .json file under
// assets/, prefabs/ and scenes/, in name order. Prints "<file>: ok" or the fault, then a summary line,
// and returns 0 when every file loaded, 1 otherwise. Scenes are built into a detached scene and never
// woken, so no game code runs. Uses the running engine if there is one (leaving two empty detached
// scenes in it) or else runs its own for the check. Other folders (localization/, settings/) have
// formats of their own and are not read here.
int RunCheck(const std::string& dir, std::ostream& out);

}  // namespace engine::content
