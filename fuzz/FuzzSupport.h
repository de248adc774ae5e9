#pragma once
// Helpers shared by the libFuzzer targets of this folder: a scratch folder per process, file bytes,
// the content folder of the source tree, and the checks every target makes of an error message.
//
// A target reports a broken contract with Fail(), which prints the reason and aborts, so libFuzzer
// keeps the input as a crash like any sanitizer report.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Prints "oracle: <what>" and aborts.
[[noreturn]] void Fail(const std::string& what);
inline void Check(bool ok, const std::string& what) {
  if (!ok) Fail(what);
}

// The input as a string.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process below $TMPDIR, emptied by Reset() and removed at exit.
class Scratch {
 public:
  static Scratch& Get();
  const std::filesystem::path& dir() const { return dir_; }
  // Removes everything in the folder.
  void Reset() const;

 private:
  Scratch();
  std::filesystem::path dir_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// The input as the file `name` alone in the emptied scratch folder: what a reader of stored files opens.
std::filesystem::path ScratchFile(const char* name, std::string_view bytes);

// The content folder the seeds come from: $LIFEGAME_CONTENT, else content/ of the source tree.
std::filesystem::path ContentRoot();

// A content folder in `root` that holds what ContentRoot() holds (its assets/, prefabs/ and scenes/
// as real folders of links to the real entries, so a file can be added beside them) plus
// build_list.json and settings/ as links. Made once per process.
void MirrorContent(const std::filesystem::path& root);

// Messages are shown on terminals and in logs: every one must be printable text.
void CheckPrintable(const std::string& message, const char* what);

// Quiets the engine's log on standard error (the targets read broken data on purpose).
void QuietLog();

}  // namespace fuzz
