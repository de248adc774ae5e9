/*
 * Loads a content folder file by file, prints one line of result for each and ends with a count.
 * RunCheck finds the files through List and Walk, then hands each load as a callback to one
 * wrapper that turns an exception into a fault line, so a bad file does not stop the run. Scenes
 * are built in turn into one shared detached scene, which is emptied after its rules have run. The
 * content rules look at built objects, so they come after loading and report through the same
 * exception path.
 */
#include "platform/content/ContentCheck.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/text/PrintableText.h"

namespace engine::content {
namespace fs = std::filesystem;

namespace {

// What a folder walk found: content paths ("prefabs/coin") in name order, and folders that could
// not be read, each with its reason.
struct Listing {
  std::vector<std::string> paths;
  std::vector<std::pair<std::string, std::string>> faults;
};

// Adds the .json files below `folder` to `out` as content paths starting with `prefix`. Linked
// folders are not followed (a link may loop); a linked file is listed, so its loader reports it.
void Walk(const fs::path& folder, const std::string& prefix, Listing& out) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  // The error_code overloads report a failing folder through ec instead of throwing; ec is tested
  // before each entry is read.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  // A failure part way drops the entries gathered so far: the folder becomes one fault, and the
  // caller goes on with its siblings.
  if (ec) {
    out.faults.emplace_back(folder.string(), "can't read the folder: " + ec.message());
    return;
  }
  std::sort(entries.begin(), entries.end());
  for (const fs::directory_entry& e : entries) {
    const std::string name = e.path().filename().string();
    // symlink_status looks at the link itself, so a link to a folder is no directory here. An
    // entry whose status can't be read also falls to the extension test, and is listed if it ends
    // in .json.
    const fs::file_status self = e.symlink_status(ec);
    if (!ec && fs::is_directory(self)) {
      Walk(e.path(), prefix + name + "/", out);
    } else if (e.path().extension() == ".json") {
      // With prefix "prefabs/", coin.json becomes "prefabs/coin"; stem() drops just the last
      // extension, so a.b.json gives "a.b".
      out.paths.push_back(prefix + e.path().stem().string());
    }
  }
}

// The .json files below <dir>/<sub>; `prefix` is how content paths of this kind start.
Listing List(const fs::path& dir, const char* sub, const std::string& prefix) {
  Listing out;
  const fs::path base = dir / sub;
  std::error_code ec;
  const fs::file_status self = fs::symlink_status(base, ec);
  // Asks about the link, not its target: a link that leads nowhere goes on to be reported instead
  // of passing for a missing folder.
  if (self.type() == fs::file_type::not_found) return out;  // a folder with no files of this kind
  const fs::file_status target = fs::status(base, ec);
  if (ec) {
    out.faults.emplace_back(base.string(), "can't read the folder: " + ec.message());
  } else if (!fs::is_directory(target)) {
    out.faults.emplace_back(base.string(), "not a folder");
  } else {
    Walk(base, prefix, out);
  }
  // Walk sorts within a folder, which is not yet path order: folder "a" comes before a-b.json
  // there, but "a-b" sorts before "a/x" as a path.
  std::sort(out.paths.begin(), out.paths.end());
  return out;
}

// The content rules' faults of one file as one ContentError (several joined by "; ").
void ThrowFaults(const std::string& file, const std::vector<std::string>& faults) {
  if (faults.empty()) return;
  std::string reason;
  for (const std::string& f : faults) reason += (reason.empty() ? "" : "; ") + f;
  throw ContentError(file, "", reason);
}

// Scenes don't use this: they must be cleared between finding the faults and throwing them.
void ThrowRuleFaults(const std::string& file, const std::vector<GameObject*>& roots) {
  ThrowFaults(file, CheckContentRules(roots));
}

}  // namespace

int RunCheck(const std::string& dir, std::ostream& out, const std::vector<ExtraCheck>& extra) {
  const auto line = [&](const std::string& text) { out << PrintableText(text) << "\n"; };
  std::error_code ec;
  const fs::file_status root = fs::status(dir, ec);
  if (!fs::is_directory(root)) {
    if (root.type() == fs::file_type::not_found) {
      line(dir + ": no such folder");
    } else if (ec) {
      line(dir + ": can't read the folder: " + ec.message());
    } else {
      line(dir + ": not a folder");
    }
    return 1;
  }
  std::unique_ptr<Engine> own;
  // Held until the function returns, so that it outlives the database, the scene and the extra
  // checks.
  if (!Engine::TryCurrent()) own = std::make_unique<Engine>();
  Engine& engine = Engine::Current();

  int files = 0, faults = 0;
  const auto fault = [&](const std::string& text) {
    ++faults;
    line(text);
  };
  const auto check = [&](const std::string& file, const std::function<std::string()>& load) {
    ++files;
    try {
      const std::string note = load();
      line(file + ": ok" + note);
    } catch (const ContentError& e) {
      // what() already starts with the file name. This handler must stay first, because a
      // ContentError is also a std::exception.
      fault(e.what());
    } catch (const std::exception& e) {
      fault(file + ": " + e.what());
    }
  };

  {
    AssetDatabase db(dir);
    const fs::path base(dir);
    const std::string buildList = (base / "build_list.json").string();
    // The list may be absent; a dangling link still counts as present, so that Read gets to report
    // it.
    if (fs::symlink_status(buildList, ec).type() != fs::file_type::not_found) {
      check(buildList, [&] { BuildList::Read(dir); return std::string(); });
    }
    const auto each = [&](const Listing& listing, const std::function<void(const std::string&)>& run) {
      for (const auto& [folder, reason] : listing.faults) {
        // Counted as a file too, so that the faults can't outnumber the files in the summary.
        ++files;
        fault(folder + ": " + reason);
      }
      for (const std::string& p : listing.paths) run(p);
    };
    // Assets get no prefix: assets/x.json is "x", while prefabs and scenes keep their folder in
    // the path.
    each(List(base, "assets", ""), [&](const std::string& p) {
      check(db.AssetFile(p), [&] { db.LoadAsset(p); return std::string(); });
    });
    each(List(base, "prefabs", "prefabs/"), [&](const std::string& p) {
      check(db.ContentFile(p), [&] {
        GameObject* prefab = db.LoadPrefab(p);
        ThrowRuleFaults(db.ContentFile(p), {prefab});
        return std::string();
      });
    });
    SceneData* scene = nullptr;
    each(List(base, "scenes", "scenes/"), [&](const std::string& p) {
      // Made at the first scene file and used again for the rest; a folder without scenes needs
      // none.
      if (!scene) scene = engine.CreateDetachedScene("content check");
      check(db.ContentFile(p), [&] {
        db.BuildScene(p, scene);
        std::vector<GameObject*> roots;
        for (const auto& r : scene->roots) roots.push_back(r.get());
        // Clear the scene before reporting, so that the next file starts from an empty one.
        std::vector<std::string> ruleFaults = CheckContentRules(roots);
        while (!scene->roots.empty()) Object::DestroyImmediate(scene->roots.back().get());
        ThrowFaults(db.ContentFile(p), ruleFaults);
        return std::string();
      });
    });
  }
  for (const ExtraCheck& e : extra) check(e.file, e.load);

  // Reads "checked 1 file: all ok" or "checked 5 files: 2 faults".
  line("checked " + std::to_string(files) + (files == 1 ? " file" : " files") + ": " +
       (faults == 0 ? std::string("all ok") : std::to_string(faults) + (faults == 1 ? " fault" : " faults")));
  return faults == 0 ? 0 : 1;
}

}  // namespace engine::content
