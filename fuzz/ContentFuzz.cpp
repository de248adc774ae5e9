#include "ContentFuzz.h"

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Core.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using engine::content::AssetDatabase;
using engine::content::ContentError;

const fs::path& Root() {
  static const fs::path root = [] {
    QuietLog();
    const fs::path r = Scratch::Get().dir() / "content";
    MirrorContent(r);
    return r;
  }();
  return root;
}

// Runs one load; the message of its ContentError, or empty when it loaded.
template <class F>
std::string Attempt(F&& load) {
  try {
    load();
  } catch (const ContentError& e) {
    const std::string message = e.what();
    CheckPrintable(message, "a content error");
    Check(!message.empty(), "a content error with no message");
    return message;
  }
  return "";
}

// Loads a prefab or an asset twice: a file that failed fails the same way again (nothing of it was
// kept), and one that loaded is kept, not loaded anew. The loaded object, or null.
template <class F>
auto LoadTwice(F&& load, const std::string& what) -> decltype(load()) {
  decltype(load()) made = nullptr;
  const std::string fault = Attempt([&] { made = load(); });
  if (!fault.empty()) {
    Check(Attempt(load) == fault, "a failed " + what + " loads differently the second time");
    return nullptr;
  }
  Check(load() == made, "a loaded " + what + " is loaded again instead of kept");
  return made;
}

}  // namespace

void FuzzContentFile(ContentKind kind, const std::uint8_t* data, std::size_t size) {
  const char* folder = kind == ContentKind::Scene ? "scenes" : kind == ContentKind::Prefab ? "prefabs" : "assets";
  const std::string path = std::string(folder) + "/fuzz";
  WriteBytes(Root() / folder / "fuzz.json", Text(data, size));

  engine::Engine engine;
  AssetDatabase db(Root().string());
  switch (kind) {
    case ContentKind::Scene: {
      engine::SceneData* into = engine.CreateDetachedScene("fuzz");
      const std::string fault = Attempt([&] { db.BuildScene(path, into); });
      if (!fault.empty()) {
        Check(into->roots.empty(), "a scene that failed to load left objects behind: " + fault);
        return;
      }
      std::vector<engine::GameObject*> roots;
      for (const auto& r : into->roots) roots.push_back(r.get());
      engine::content::CheckContentRules(roots);
      return;
    }
    case ContentKind::Prefab:
      if (engine::GameObject* made = LoadTwice([&] { return db.LoadPrefab(path); }, "prefab"))
        engine::content::CheckContentRules({made});
      return;
    case ContentKind::Asset:
      LoadTwice([&] { return db.LoadAsset(path); }, "asset");
      return;
  }
}

}  // namespace fuzz
