#pragma once
// Diff: how two plays differ, call by call. Each side is a run folder (its analytics.jsonl), an
// analytics.jsonl, or a session file (played headless first). The two streams are aligned as a
// sequence diff over service, call and parameters (frame and time left out unless asked); the first
// difference is printed with context, then a summary table (calls per service, levels, coins, ads,
// revenue). Exit 0 when equal, 1 when they differ, 2 when a side cannot be read.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

struct DiffOptions {
  std::string a;
  std::string b;
  // "SERVICE" or "SERVICE:CALL": calls left out on both sides (known differences).
  std::vector<std::string> ignore;
  bool time = false;  // compare frame and time too
  int context = 3;
  std::string contentRoot = "content";  // for session files
};

int RunDiff(const DiffOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
