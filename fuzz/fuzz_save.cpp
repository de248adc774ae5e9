// The save: the preference store's SQLite file (prefs.db), as bytes from anywhere.
#include <bit>
#include <cmath>
#include <set>

#include "FuzzSupport.h"
#include "platform/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefsError;
using engine::PrefsStore;
using engine::PrefType;

std::set<std::string> FolderEntries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

bool SameEntries(const std::vector<PrefsStore::Entry>& a, const std::vector<PrefsStore::Entry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto &x = a[i], &y = b[i];
    if (x.key != y.key || x.type != y.type) return false;
    if (x.type == PrefType::Int && x.intValue != y.intValue) return false;
    if (x.type == PrefType::String && x.stringValue != y.stringValue) return false;
    if (x.type == PrefType::Float && !(std::isnan(x.floatValue) && std::isnan(y.floatValue)) &&
        std::bit_cast<std::uint32_t>(x.floatValue) != std::bit_cast<std::uint32_t>(y.floatValue))
      return false;
  }
  return true;
}

// A refused file is left exactly as it was, with nothing made beside it.
void CheckUntouched(const fs::path& file, const std::string& bytes, const std::string& fault, const char* step) {
  fuzz::CheckPrintable(fault, "a store error");
  fuzz::Check(fuzz::ReadBytes(file) == bytes, std::string(step) + " refused the file but changed it: " + fault);
  fuzz::Check(FolderEntries(file.parent_path()) == std::set<std::string>{file.filename().string()},
              std::string(step) + " refused the file but left files beside it: " + fault);
}

}  // namespace

// Oracles: reading never changes a byte; a refused file stays byte-identical and alone in its folder;
// a file that opens holds what a reader sees, takes writes, commits them, and reopens with every old
// pair and the new ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Text(data, size);
  const fs::path file = fuzz::ScratchFile("prefs.db", bytes);

  std::vector<PrefsStore::Entry> read;
  bool readable = true;
  try {
    read = PrefsStore::ReadFile(file.string());
  } catch (const PrefsError& e) {
    readable = false;
    CheckUntouched(file, bytes, e.what(), "reading");
  }
  if (readable) fuzz::Check(fuzz::ReadBytes(file) == bytes, "reading changed the file");

  std::unique_ptr<PrefsStore> store;
  try {
    store = PrefsStore::OpenFile(file.string());
  } catch (const PrefsError& e) {
    CheckUntouched(file, bytes, e.what(), "opening");
    return 0;
  }
  std::vector<PrefsStore::Entry> expected = store->Entries();
  if (readable) fuzz::Check(SameEntries(read, expected), "the store opens with other pairs than a reader sees");
  fuzz::Check(size == 0 || readable, "a file a reader refuses opens for writing");

  store->SetInt("fuzz int", 7);
  store->SetFloat("fuzz float", 0.25f);
  store->SetString("fuzz string", std::string("a\0b", 3));
  store->Commit();
  expected = store->Entries();
  store.reset();

  try {
    store = PrefsStore::OpenFile(file.string());
  } catch (const PrefsError& e) {
    fuzz::Fail(std::string("a store the game wrote does not open again: ") + e.what());
  }
  fuzz::Check(SameEntries(store->Entries(), expected), "a reopened store lost or changed pairs");
  return 0;
}
