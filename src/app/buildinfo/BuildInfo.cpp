/*
 * Joins version and commit into one text, built anew each call.
 */
#include "app/buildinfo/BuildInfo.h"

namespace app {

std::string ProgramIdentity() { return std::string(ProgramVersion()) + " (" + BuildCommit() + ")"; }

}  // namespace app
