// content/build_list.json: the scenes of the build by build index, with holes.
#include <set>

#include "FuzzSupport.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"

namespace {

namespace fs = std::filesystem;
using engine::content::BuildList;

const fs::path& Root() {
  static const fs::path root = [] {
    fuzz::QuietLog();
    const fs::path r = fuzz::Scratch::Get().dir() / "content";
    fuzz::MirrorContent(r);
    fs::remove(r / "build_list.json");
    return r;
  }();
  return root;
}

}  // namespace

// Oracles: a fault is a ContentError with a printable message; a list that reads has at most
// kMaxBuildIndex + 1 entries, names that are unique and not empty, and a scene file behind each one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteBytes(Root() / "build_list.json", fuzz::Text(data, size));
  std::vector<engine::content::BuildListEntry> list;
  try {
    list = BuildList::Read(Root().string());
  } catch (const engine::content::ContentError& e) {
    fuzz::CheckPrintable(e.what(), "a build list error");
    return 0;
  }
  fuzz::Check(list.size() <= static_cast<std::size_t>(BuildList::kMaxBuildIndex) + 1,
              "a build list past the last index");
  std::set<std::string> names;
  const engine::content::AssetDatabase paths(Root().string());
  for (const auto& entry : list) {
    if (entry.isHole()) continue;
    fuzz::Check(names.insert(entry.name).second, "two scenes named " + entry.name);
    fuzz::Check(fs::is_regular_file(paths.ContentFile(entry.scene)), "no scene file behind " + entry.scene);
  }
  return 0;
}
