/*
 * Gives the fuzz targets a place for their input files and ends the process when a check fails.
 * ScratchFile empties the folder before writing each input, while the content targets call
 * MirrorContent once and then overwrite one file of that tree per input. Their tree lies inside
 * the scratch folder, so Reset() would delete it too.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/text/PrintableText.h"

namespace fuzz {

namespace fs = std::filesystem;

void Fail(const std::string& what) {
  std::fprintf(stderr, "\noracle: %s\n", engine::PrintableText(what).c_str());
  std::fflush(stderr);
  std::abort();
}

Scratch& Scratch::Get() {
  static Scratch scratch;
  return scratch;
}

Scratch::Scratch() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "lifegame-fuzz-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  dir_ = pattern;
  // libFuzzer ends with exit(); the folder goes with the process.
  static const fs::path* removeAtExit = &dir_;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(*removeAtExit, ec);
  });
}

void Scratch::Reset() const {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir_, ec)) fs::remove_all(entry.path(), ec);
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening follows links: a path that MirrorContent linked must be removed first, or the real
// content is overwritten.
void WriteBytes(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + file.string());
}

fs::path ScratchFile(const char* name, std::string_view bytes) {
  const Scratch& scratch = Scratch::Get();
  scratch.Reset();
  const fs::path file = scratch.dir() / name;
  WriteBytes(file, bytes);
  return file;
}

fs::path ContentRoot() {
  if (const char* env = std::getenv("LIFEGAME_CONTENT"); env && *env) return env;
  return fs::path(LIFEGAME_SOURCE_DIR) / "content";
}

void MirrorContent(const fs::path& root) {
  // A relative link target would resolve from the link's own folder, so the links need absolute
  // paths.
  const fs::path content = fs::absolute(ContentRoot());
  fs::create_directories(root);
  for (const char* folder : {"assets", "prefabs", "scenes"}) {
    fs::create_directories(root / folder);
    std::error_code ec;
    // A missing source folder just gives no entries, but create_symlink throws on a link that
    // already exists.
    for (const auto& entry : fs::directory_iterator(content / folder, ec))
      fs::create_symlink(entry.path(), root / folder / entry.path().filename());
  }
  for (const char* entry : {"build_list.json", "settings", "localization"}) {
    if (fs::exists(content / entry)) fs::create_symlink(content / entry, root / entry);
  }
}

void CheckPrintable(const std::string& message, const char* what) {
  Check(engine::PrintableText(message) == message, std::string(what) + " is not printable text: " + message);
}

void QuietLog() { engine::Debug::SetStderrEnabled(false); }

}  // namespace fuzz
