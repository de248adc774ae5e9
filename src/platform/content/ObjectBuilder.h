#pragma once
// ObjectBuilder (internal to platform/content): builds the objects of one scene or prefab file into the
// scene being built (Engine::BuildInto), asleep. Ids are the file's own; Resolve() is the second pass
// that fills the references once every object exists.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/JsonDoc.h"
#include "platform/content/ValueReader.h"
#include "platform/core/GameObject.h"

namespace engine::content {

class AssetDatabase;

class ObjectBuilder {
 public:
  // How many objects one file may build, counting the copies its prefab instances make.
  static constexpr std::size_t kMaxObjects = 200'000;

  // `document`: the file's tree, which outlives the builder.
  ObjectBuilder(std::string file, AssetDatabase& db, const JsonNode& document);

  // Builds one object description (a plain object or a prefab instance) under `parent`, or as a root
  // of the scene being built when null. `defaultName` names an object that gives no "name".
  GameObject& Build(const JsonNode& desc, Transform* parent, const Where& pointer,
                    const std::string& defaultName = "GameObject");
  // Builds every description of a list as roots.
  void BuildRoots(const JsonNode& list, const Where& pointer);
  void Resolve();

  // Every root this builder placed, so that a failed build can take them away again.
  const std::vector<Ref<GameObject>>& roots() const { return roots_; }

 private:
  GameObject& BuildInstance(const JsonNode& desc, Transform* parent, const Where& pointer);
  void ApplyCommon(GameObject& go, const JsonNode& desc, const Where& pointer);
  void ReadTransform(Transform& t, const JsonNode& desc, const Where& pointer);
  Component& AddComponent(GameObject& go, const JsonNode& desc, const Where& pointer, const std::string& type);
  void OverrideOrAdd(GameObject& go, const JsonNode& desc, const Where& pointer);
  void BuildChildren(GameObject& go, const JsonNode& desc, const Where& pointer);
  void RegisterId(GameObject& go, const JsonNode& desc, const Where& pointer);
  GameObject& Lookup(std::string_view idPath, const Where& pointer) const;
  // Adds `objects` to the file's count; past kMaxObjects, a fault at `pointer`.
  void Count(std::size_t objects, const Where& pointer);

  ValueReader values_;
  // The file's ids: open addressing over one array whose slot holds the id's hash, its first bytes
  // and its object, so that a look-up in a large file touches one cache line rather than a chain of
  // nodes and then the id's text. Ids are views into the document.
  class IdTable {
   public:
    struct Entry {
      std::uint64_t hash = 0;
      std::string_view id;  // empty: a free slot (ids are never empty)
      GameObject* object = nullptr;
      const JsonNode* desc = nullptr;  // where it is written, for the message about a second one
      char head[24] = {};              // the id's first bytes
    };
    void Reserve(std::size_t count);
    // The entry of `id`; a new one (object null) if the id is not there yet.
    Entry& Insert(std::string_view id);
    const Entry* Find(std::string_view id) const;

   private:
    static bool Same(const Entry& e, std::uint64_t hash, std::string_view id);
    void Rehash(std::size_t slots);
    std::vector<Entry> slots_;
    std::size_t used_ = 0;
  };
  IdTable ids_;
  std::vector<Ref<GameObject>> roots_;
  std::size_t built_ = 0;
};

}  // namespace engine::content
