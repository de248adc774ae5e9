/*
 * Runs one replay for the command line and turns its result into console text and an exit code: 0
 * for a match, 1 when it is refused, fails or throws, 2 when a needed option is empty.
 */
#include "app/replay/ReplayCommand.h"

#include <iostream>

#include "app/host/GameHost.h"

namespace app {

int RunReplayCommand(const ReplayOptions& o) {
  if (o.sessionFile.empty()) {
    std::cerr << "lifegame replay: a session file is needed\n";
    return 2;
  }
  if (o.outputFolder.empty()) {
    std::cerr << "lifegame replay: --out needs a folder\n";
    return 2;
  }
  ReplayResult r;
  try {
    r = RunReplay(o);
  } catch (const std::exception& e) {
    std::cerr << "lifegame replay: " << e.what() << "\n";
    return 1;
  }
  if (!r.note.empty()) std::cerr << "lifegame replay: " << r.note << "\n";
  // Tested before ok(), which is false for a refusal as well: a refused session was never played
  // and has no dashcam to point to.
  if (r.refused) {
    std::cerr << "lifegame replay: " << r.message << "\n";
    return 1;
  }
  if (!r.ok()) {
    std::cerr << "lifegame replay: " << r.message << "\n";
    std::cout << "replay differs; dashcam in " << o.outputFolder << "/dashcam/\n";
    return 1;
  }
  std::cout << "replay matched: " << r.frames << " frames, " << r.digestsChecked << " digests"
            << (r.updated ? "; the session is re-recorded" : "") << "\n";
  std::cout << "files: " << o.outputFolder << "/{analytics.jsonl,log.txt,report.json,session.jsonl,save/}\n";
  return 0;
}

}  // namespace app
