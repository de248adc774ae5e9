#pragma once
// `lifegame prefs`: inspects or changes a save's preference store without running the game.
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace app {

struct PrefsRequest {
  std::string saveDir = "save";
  std::string action;  // list | get | set | delete | reset
  std::vector<std::string> args;
  engine::PrefsOptions store;  // how long a write waits for a lock another program holds
  bool json = false;           // list: one JSON object a line ({"key", "type", "value"})
};

// Prints to stdout/stderr; returns the process exit code (0 ok, 1 store fault, 2 bad arguments).
int RunPrefs(const PrefsRequest& request);

}  // namespace app
