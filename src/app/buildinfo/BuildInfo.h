#pragma once
// What this program is: its version (the project's) and the commit it was built from. Session files,
// reports and the analytics stream carry both, so that a file says which build wrote it.

#include <string>

namespace app {

// "0.1.0": the project version of CMakeLists.txt.
const char* ProgramVersion();
// The short hash of the commit built, "<hash>-dirty" when tracked files differed from it, "unknown"
// outside a git checkout.
const char* BuildCommit();
// "0.1.0 (<commit>)": what --version prints and files record.
std::string ProgramIdentity();

}  // namespace app
