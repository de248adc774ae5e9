#pragma once
// A content folder per test, written from the test and removed afterwards.
#include <gtest/gtest.h>

#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace content_test {

namespace fs = std::filesystem;

using ContentFolder = testsupport::TempFolder;

// The shipped content folder of the source tree.
inline std::string ShippedContent() {
  const char* src = std::getenv("LIFEGAME_SOURCE_DIR");
  return (fs::path(src ? src : ".") / "content").string();
}

}  // namespace content_test
