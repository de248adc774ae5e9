#include "platform/content/ContentCheck.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentRules.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TypeRegistry.h"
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

// Prints the verdicts, as lines for people or as JSON lines, and counts faults and root causes.
class Report {
 public:
  Report(std::ostream& out, const CheckOptions& options) : out_(out), options_(options) {}

  void Ok(const std::string& file, const std::string& note) {
    if (!options_.json) Line(file + ": ok" + note);
  }
  // A fault that is not a ContentError: the file and the reason only.
  void Fault(const std::string& file, const std::string& reason) { Fault(ContentError(file, "", reason)); }
  void Fault(const ContentError& fault) {
    ++faults_;
    const ContentError located = Located(fault);
    const ContentError& root = located.root();
    const bool caused = &root != &located;
    // A root cause printed once: what it caused names it rather than printing it again.
    const bool known = !roots_.insert(root.what()).second;
    std::string reason = located.reason();
    if (caused && known) {
      const ContentError rootAt = Located(root);
      std::string where = rootAt.file();
      if (rootAt.position().known()) where += ": " + rootAt.position().str();
      if (!rootAt.pointer().empty()) where += ": " + rootAt.pointer();
      reason = located.summary() + " (root cause: " + where + ", reported above)";
    }
    if (options_.json) {
      Json line = Json::object();
      line["file"] = located.file();
      line["line"] = located.position().known() ? Json(located.position().line) : Json();
      line["column"] = located.position().known() ? Json(located.position().column) : Json();
      line["pointer"] = located.pointer();
      line["message"] = reason;
      out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
      return;
    }
    Line(ContentError(located.file(), located.pointer(), reason, located.position()).what());
  }
  void Summary(int files) {
    if (options_.json) return;
    std::string verdict = faults_ == 0 ? std::string("all ok")
                                       : std::to_string(faults_) + (faults_ == 1 ? " fault" : " faults");
    const std::size_t roots = roots_.size();
    if (roots < static_cast<std::size_t>(faults_))
      verdict += " from " + std::to_string(roots) + (roots == 1 ? " root cause" : " root causes");
    Line("checked " + std::to_string(files) + (files == 1 ? " file" : " files") + ": " + verdict);
  }
  // A line about the folder itself, before anything was checked.
  void Folder(const std::string& dir, const std::string& reason) {
    if (options_.json) {
      Fault(dir, reason);
    } else {
      Line(dir + ": " + reason);
    }
  }
  int faults() const { return faults_; }

 private:
  void Line(const std::string& text) { out_ << PrintableText(text) << "\n"; }

  std::ostream& out_;
  CheckOptions options_;
  int faults_ = 0;
  std::set<std::string> roots_;
};

// The registered types of every component below the roots.
std::set<std::string> PlacedTypes(const std::vector<GameObject*>& roots) {
  std::set<std::string> types;
  for (GameObject* root : roots)
    for (Component* c : root->GetComponentsInChildren<Component>(true))
      if (const TypeInfo* info = TypeRegistry::FindFor(*c)) types.insert(info->name);
  return types;
}

}  // namespace

ContentError Located(const ContentError& fault) {
  if (fault.position().known() || fault.pointer().empty()) return fault;
  try {
    return fault.LocatedIn(ReadContentFile(fault.file()));
  } catch (const std::exception&) {
    return fault;  // the file can't be read now: the fault goes without its position
  }
}

int RunCheck(const std::string& dir, std::ostream& out, const std::vector<ExtraCheck>& extra,
             const CheckOptions& options) {
  Report report(out, options);
  std::error_code ec;
  const fs::file_status root = fs::status(dir, ec);
  if (!fs::is_directory(root)) {
    if (root.type() == fs::file_type::not_found) {
      report.Folder(dir, "no such folder");
    } else if (ec) {
      report.Folder(dir, "can't read the folder: " + ec.message());
    } else {
      report.Folder(dir, "not a folder");
    }
    return 1;
  }
  std::unique_ptr<Engine> own;
  if (!Engine::TryCurrent()) own = std::make_unique<Engine>();
  Engine& engine = Engine::Current();

  int files = 0;
  // Runs one file's check; false when it failed.
  const auto check = [&](const std::string& file, const std::function<std::string()>& load) {
    ++files;
    try {
      const std::string note = load();
      report.Ok(file, note);
      return true;
    } catch (const ContentError& e) {
      report.Fault(e);
    } catch (const std::exception& e) {
      report.Fault(file, e.what());
    }
    return false;
  };

  {
    AssetDatabase db(dir);
    CheckedFolder seen;
    seen.db = &db;
    std::vector<BuildListEntry> buildList;
    const fs::path base(dir);
    const std::string buildListFile = (base / "build_list.json").string();
    if (fs::symlink_status(buildListFile, ec).type() != fs::file_type::not_found) {
      if (check(buildListFile, [&] {
            buildList = BuildList::Read(dir);
            return std::string();
          }))
        seen.buildList = &buildList;
    }
    const auto each = [&](const Listing& listing, const std::function<void(const std::string&)>& run) {
      for (const auto& [folder, reason] : listing.faults) {
        ++files;
        report.Fault(folder, reason);
      }
      for (const std::string& p : listing.paths) run(p);
    };
    each(List(base, "assets", ""), [&](const std::string& p) {
      check(db.AssetFile(p), [&] {
        db.LoadAsset(p);
        return std::string();
      });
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
      if (!scene) scene = engine.CreateDetachedScene("content check");
      CheckedScene& checked = seen.scenes.emplace_back();
      checked.path = p;
      checked.file = db.ContentFile(p);
      check(checked.file, [&] {
        db.BuildScene(p, scene);
        std::vector<GameObject*> roots;
        for (const auto& r : scene->roots) roots.push_back(r.get());
        // Clear the scene before reporting, so that the next file starts from an empty one.
        std::vector<std::string> ruleFaults = CheckContentRules(roots);
        checked.types = PlacedTypes(roots);
        checked.built = true;
        while (!scene->roots.empty()) Object::DestroyImmediate(scene->roots.back().get());
        ThrowFaults(checked.file, ruleFaults);
        return std::string();
      });
    });
    for (const ExtraCheck& e : extra) {
      std::vector<ContentError> found;
      check(e.file, [&] {
        std::string note = e.load();
        if (e.faults) found = e.faults();
        if (!found.empty()) {
          // Each fault is a line of its own; the first stands for the file's verdict.
          const ContentError first = found.front();
          found.erase(found.begin());
          throw first;
        }
        return note;
      });
      for (const ContentError& f : found) report.Fault(f);
    }
    for (const ContentFault& f : CheckContentFolderRules(seen)) report.Fault(ContentError(f.file, f.pointer, f.reason));
  }

  report.Summary(files);
  return report.faults() == 0 ? 0 : 1;
}

}  // namespace engine::content
