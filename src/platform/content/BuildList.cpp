/*
 * Turns the build_list.json of a content folder into the engine's list of scenes. Read checks the
 * whole file, including whether each scene file can be read, and returns entries whose position is
 * their build index. Install wraps each entry in a function that builds its scene when called.
 * Since Read runs first, a faulty list throws before the root or the installed list changes.
 */
#include "platform/content/BuildList.h"

#include <filesystem>
#include <set>

#include "platform/content/AssetDatabase.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Debug.h"
#include "platform/core/Scene.h"

namespace engine::content {

std::vector<BuildListEntry> BuildList::Read(const std::string& root) {
  const std::string file = (std::filesystem::path(root) / "build_list.json").string();
  // Always throws, so the code after each check may take for granted what that check established.
  auto fail = [&](const std::string& ptr, const std::string& reason) { throw ContentError(file, ptr, reason); };
  const Json json = ReadJsonFile(file);
  if (!json.is_object() || !json.contains("scenes"))
    fail("", Str("expected {\"scenes\": [{\"name\": ..., \"scene\": ...}]}, got ", Describe(json)));
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "scenes") fail(PointerJoin("", it.key()), Str("unknown key '", it.key(), "' (keys: scenes)"));
  const Json& list = json["scenes"];
  if (!list.is_array()) fail("/scenes", Str("expected a list of scenes, got ", Describe(list)));

  AssetDatabase paths(root);  // only for file names
  std::vector<BuildListEntry> out;
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& e = list[i];
    const std::string at = PointerJoin("/scenes", i);
    if (!e.is_object()) fail(at, Str("expected {\"name\": ..., \"scene\": ...}, got ", Describe(e)));
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "index" && it.key() != "name" && it.key() != "scene")
        fail(PointerJoin(at, it.key()), Str("unknown key '", it.key(), "' (keys: index, name, scene)"));
    // An index may skip ahead: the indices in between are holes, scenes not in this build.
    if (e.contains("index")) {
      // The next free index is the current length, and resize fills the gap with default entries,
      // the holes. With two entries read, index 5 makes 2 to 4 holes and puts this scene at 5,
      // while index 1 is refused as already passed. The upper limit also bounds how far the list
      // can grow here. An entry without an index takes the next position.
      const Json& index = e["index"];
      const auto next = static_cast<std::int64_t>(out.size());
      if (!index.is_number_integer() || index.get<std::int64_t>() < next || index.get<std::int64_t>() > kMaxBuildIndex)
        fail(PointerJoin(at, "index"),
             Str("entry ", i, " of the list needs a build index from ", next, " to ", kMaxBuildIndex, ", got ", Describe(index)));
      out.resize(static_cast<std::size_t>(index.get<std::int64_t>()));
    }
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      fail(PointerJoin(at, "name"), "a scene needs a \"name\"");
    if (!e.contains("scene") || !e["scene"].is_string())
      fail(PointerJoin(at, "scene"), "a scene needs a \"scene\" file such as \"scenes/boot\"");
    BuildListEntry entry{e["name"].get<std::string>(), e["scene"].get<std::string>()};
    // insert reports false for a name that is already in the set. Holes never get here, so they
    // can't clash.
    if (!names.insert(entry.name).second) fail(PointerJoin(at, "name"), Str("two scenes named '", entry.name, "'"));
    std::string sceneFile;
    try {
      sceneFile = paths.ContentFile(entry.scene);
    } catch (const ContentError& err) {
      // The caught error names the content folder as its file; raising its reason again points at
      // the entry of the build list that holds the bad path.
      fail(PointerJoin(at, "scene"), err.reason());
    }
    // An empty fault means the file is readable. Testing it now reports a missing scene when the
    // list is read, not when the scene is first opened.
    if (const std::string fault = FileFault(sceneFile); fault == kNoSuchFile) {
      fail(PointerJoin(at, "scene"), Str("scene file ", sceneFile, " not found"));
    } else if (!fault.empty()) {
      fail(PointerJoin(at, "scene"), Str("scene file ", sceneFile, " can't be read: ", fault));
    }
    out.push_back(std::move(entry));
  }
  return out;
}

void BuildList::Install(const std::string& root) {
  std::vector<BuildListEntry> entries = Read(root);
  AssetDatabase::Current().SetRoot(root);
  std::vector<BuildEntry> list;
  for (BuildListEntry& e : entries) {
    if (e.isHole()) {
      // A hole still takes up a place; leaving it out would move each later scene to a lower build
      // index.
      list.push_back({});
      continue;
    }
    // The root goes with each entry: a restarted engine has a new database that must find the folder.
    // A fault throws; the engine then drops the half-built scene and keeps the running one.
    list.push_back({e.name, [root, scene = e.scene](Scene) {
                      AssetDatabase& db = AssetDatabase::Current();
                      db.SetRoot(root);
                      db.BuildScene(scene);
                    }});
  }
  SceneManager::SetBuildList(std::move(list));
}

}  // namespace engine::content
