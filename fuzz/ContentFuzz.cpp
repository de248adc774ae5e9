#include "ContentFuzz.h"

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentRules.h"
#include "platform/content/JsonDoc.h"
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

// Kinds, values, members and their order alike (a key written twice is one member of the library's).
bool SameTree(const engine::content::JsonNode& n, const engine::content::Json& j) {
  using Kind = engine::content::JsonNode::Kind;
  if (n.kind() == Kind::Array) {
    if (!j.is_array() || j.size() != n.size()) return false;
    for (std::size_t i = 0; i < n.size(); ++i)
      if (!SameTree(n[i], j[i])) return false;
    return true;
  }
  if (n.kind() == Kind::Object) {
    if (!j.is_object() || j.size() != n.size()) return false;
    auto it = j.begin();
    for (const auto& m : n) {
      if (m.key != it.key() || !SameTree(m.value, it.value())) return false;
      ++it;
    }
    return true;
  }
  const engine::content::Json v = n.ToJson();
  return v.type() == j.type() && v.dump() == j.dump();
}

// The loader's own reader gives the JSON library's tree, or its fault word for word.
void CheckSameAsJsonLibrary(const std::string& text) {
  std::string fault;
  engine::content::Json tree;
  try {
    tree = engine::content::ParseJson(text, "fuzz.json");
  } catch (const ContentError& e) {
    fault = e.what();
  }
  try {
    const engine::content::JsonDoc doc(text, "fuzz.json");
    Check(fault.empty(), "the loader's reader takes a file the JSON library refuses: " + fault);
    Check(SameTree(doc.root(), tree), "the loader's reader gives another tree than the JSON library");
  } catch (const ContentError& e) {
    Check(e.what() == fault, "the loader's reader faults otherwise than the JSON library: '" + std::string(e.what()) +
                                 "' / '" + fault + "'");
  }
}

}  // namespace

void FuzzContentFile(ContentKind kind, const std::uint8_t* data, std::size_t size) {
  const char* folder = kind == ContentKind::Scene ? "scenes" : kind == ContentKind::Prefab ? "prefabs" : "assets";
  const std::string path = std::string(folder) + "/fuzz";
  const std::string text = Text(data, size);
  CheckSameAsJsonLibrary(text);
  WriteBytes(Root() / folder / "fuzz.json", text);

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
    case ContentKind::Asset: LoadTwice([&] { return db.LoadAsset(path); }, "asset"); return;
  }
}

}  // namespace fuzz
