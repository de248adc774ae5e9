#pragma once
// BuildList: the scenes of the build, read from <root>/build_list.json:
//
//   { "scenes": [ { "index": 0, "name": "boot", "scene": "scenes/boot" }, ... ] }
//
// An entry's position is its build index. "index" is optional; when given it must not be below the
// entry's position, and one above it skips ahead: the indices skipped are holes, scenes that are not
// in this build (loading one fails as for any index outside the list). Names are unique; every scene
// file must exist.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::content {

struct BuildListEntry {
  std::string name;   // empty for a hole
  std::string scene;  // content path of the scene file, such as "scenes/boot"
  bool isHole() const { return name.empty(); }
};

class BuildList {
 public:
  static constexpr std::int64_t kMaxBuildIndex = 1023;

  // Reads and checks the list; a fault throws ContentError.
  static std::vector<BuildListEntry> Read(const std::string& root = "content");
  // Reads the list and hands it to SceneManager::SetBuildList; each entry's build function builds its
  // scene file through the running engine's AssetDatabase, which is rooted at `root` from now on.
  static void Install(const std::string& root = "content");
};

}  // namespace engine::content
