#pragma once
// BuildList: the scenes of the build, read from <root>/build_list.json:
//
//   { "scenes": [ { "index": 0, "name": "boot", "scene": "scenes/boot" }, ... ] }
//
// An entry's position is its build index ("index" is optional and, when given, must match it, so a
// long list reads well). Names are unique; every scene file must exist.
#include <string>
#include <vector>

namespace engine::content {

struct BuildListEntry {
  std::string name;
  std::string scene;  // content path of the scene file, such as "scenes/boot"
};

class BuildList {
 public:
  // Reads and checks the list; a fault throws ContentError.
  static std::vector<BuildListEntry> Read(const std::string& root = "content");
  // Reads the list and hands it to SceneManager::SetBuildList; each entry's build function builds its
  // scene file through the running engine's AssetDatabase, which is rooted at `root` from now on.
  static void Install(const std::string& root = "content");
};

}  // namespace engine::content
