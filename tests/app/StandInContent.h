#pragma once
// The shipped content with every level scene the build list does not hold yet stood in for by
// mobile_watch under a neutral name ("stand_in_<index>", played by the tap-to-move policy), so that
// a whole life can be played through the real boot scene, level frame and age screen today. Bonus
// scenes that are missing and have no policy yet are stood in for under their own names.
#include <string>

#include "TempFolder.h"

namespace bot_test {

// Writes the content copy into `into`/content and returns its folder.
std::string StandInContent(const testsupport::TempFolder& into);

}  // namespace bot_test
