#pragma once
// `lifegame replay FILE` and `lifegame diff A B` on the command line.
#include "app/replay/Diff.h"
#include "app/replay/Replay.h"

namespace app {

// Exit 0 when the play matched the session (or was re-recorded), 1 on a difference or a refused
// session, 2 on bad arguments.
int RunReplayCommand(const ReplayOptions& options);

}  // namespace app
