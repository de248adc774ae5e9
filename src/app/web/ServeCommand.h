#pragma once
// `lifegame serve`: the browser player. One game per process on 127.0.0.1; the save folder is held
// by this process alone while it runs (a second server on it is refused).
#include <cstdint>
#include <string>

namespace app {

struct ServeRequest {
  int port = 8080;  // 0: a free port, printed
  std::string saveDir = "save";
  std::string scene;  // played after boot; empty: where the save leads
  std::string contentRoot = "content";
  std::string webRoot;       // empty: the source tree's web/
  std::string outputFolder;  // analytics.jsonl and log.txt; empty: none kept
  std::uint64_t seed = 0;    // 0: from the clock
  double fillRate = 1.0;
  std::string country = "US";
  std::string recordDir;  // the session is recorded into this folder; empty: none
};

// The folder the page is served from when none is given.
std::string DefaultWebRoot();

// Runs until SIGINT or SIGTERM; exit code 0, 1 when the game cannot start, 2 on bad arguments.
int RunServe(const ServeRequest& request);

}  // namespace app
