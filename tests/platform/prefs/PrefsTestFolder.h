#pragma once
// A fresh folder per test, removed afterwards, and helpers to compare files byte for byte.
#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>
#include <map>
#include <string>

namespace prefs_test {

namespace fs = std::filesystem;

using testsupport::TempFolder;

inline std::string ReadBytes(const fs::path& file) { return testsupport::ReadFile(file); }
inline void WriteBytes(const fs::path& file, const std::string& bytes) { testsupport::WriteFile(file, bytes); }

// Every file of a folder by name with its contents: equal snapshots mean nothing was touched,
// created or removed.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return files;
}

}  // namespace prefs_test
