#pragma once
// The bot's test game (tests/app/fixture/) and copies of it that a test may change.
#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace bot_test {

inline std::string FixtureContent() { return BOT_FIXTURE_CONTENT; }

// A copy of the fixture content in a temp folder, for a test that breaks a file.
inline std::string CopyFixture(const testsupport::TempFolder& into) {
  const std::filesystem::path to = into.path() / "content";
  std::filesystem::copy(FixtureContent(), to, std::filesystem::copy_options::recursive);
  return to.string();
}

}  // namespace bot_test
