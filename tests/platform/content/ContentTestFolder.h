#pragma once
// A content folder per test, written from the test and removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace content_test {

namespace fs = std::filesystem;

class ContentFolder {
 public:
  ContentFolder() {
    std::string pattern = (fs::path(testing::TempDir()) / "content-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
  }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;
  ~ContentFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }

  std::string path() const { return path_.string(); }
  // Writes `text` to a file below the folder, making its folders.
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }

 private:
  fs::path path_;
};

// The shipped content folder of the source tree.
inline std::string ShippedContent() {
  const char* src = std::getenv("LIFEGAME_SOURCE_DIR");
  return (fs::path(src ? src : ".") / "content").string();
}

}  // namespace content_test
