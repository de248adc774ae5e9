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
  const std::string text = ReadContentFile(file);
  const auto fail = [&](const std::string& ptr, const std::string& reason) {
    throw ContentError(file, ptr, reason).LocatedIn(text);
  };
  const Json json = ParseJson(text, file, JsonEcho::Quote,
                              "the build list is {\"scenes\": [{\"name\": ..., \"scene\": ...}]}");
  if (!json.is_object() || !json.contains("scenes"))
    fail("", Str("expected {\"scenes\": [{\"name\": ..., \"scene\": ...}]}, got ", Describe(json)));
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "scenes" && it.key() != "$schema")
      fail(PointerJoin("", it.key()), Str("unknown key '", it.key(), "' (keys: scenes)"));
  const Json& list = json["scenes"];
  if (!list.is_array()) fail("/scenes", Str("expected a list of scenes, got ", Describe(list)));

  AssetDatabase paths(root);  // only for file names
  std::vector<BuildListEntry> out;
  std::set<std::string> names;
  // The index the entry before would have had and the one written for it.
  struct Skip {
    std::int64_t natural = 0, written = 0;
  } skip;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& e = list[i];
    const std::string at = PointerJoin("/scenes", i);
    if (!e.is_object()) fail(at, Str("expected {\"name\": ..., \"scene\": ...}, got ", Describe(e)));
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "index" && it.key() != "name" && it.key() != "scene")
        fail(PointerJoin(at, it.key()), Str("unknown key '", it.key(), "' (keys: index, name, scene)"));
    // An index may skip ahead: the indices in between are holes, scenes not in this build.
    const Skip before = skip;
    skip = {};
    if (e.contains("index")) {
      const Json& index = e["index"];
      const auto next = static_cast<std::int64_t>(out.size());
      const bool integer = index.is_number_integer();
      const std::int64_t written = integer ? index.get<std::int64_t>() : 0;
      // The entry before skipped ahead and this one goes back into what it skipped: most likely the
      // entry before is the one written one too high (22 written for 21), so it is the one named.
      if (integer && written < next && before.written > before.natural && written >= before.natural)
        fail(PointerJoin(PointerJoin("/scenes", i - 1), "index"),
             Str("entry ", i - 1, " is written as build index ", before.written, " (skipping ", before.natural,
                 before.written - before.natural > 1 ? Str(" to ", before.written - 1) : std::string(), ") and entry ",
                 i, " after it as ", written, ": indices only go up, so one of them is wrong; entry ", i - 1,
                 " would be build index ", before.natural, " without its \"index\""));
      if (!integer || written < next || written > kMaxBuildIndex)
        fail(PointerJoin(at, "index"), Str("entry ", i, " of the list needs a build index from ", next, " to ",
                                           kMaxBuildIndex, ", got ", Describe(index)));
      skip = {next, written};
      out.resize(static_cast<std::size_t>(written));
    }
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      fail(PointerJoin(at, "name"), "a scene needs a \"name\"");
    if (!e.contains("scene") || !e["scene"].is_string())
      fail(PointerJoin(at, "scene"), "a scene needs a \"scene\" file such as \"scenes/boot\"");
    BuildListEntry entry{e["name"].get<std::string>(), e["scene"].get<std::string>()};
    if (!names.insert(entry.name).second) fail(PointerJoin(at, "name"), Str("two scenes named '", entry.name, "'"));
    std::string sceneFile;
    try {
      sceneFile = paths.ContentFile(entry.scene);
    } catch (const ContentError& err) {
      fail(PointerJoin(at, "scene"), err.reason());
    }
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
