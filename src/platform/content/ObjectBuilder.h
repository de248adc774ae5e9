#pragma once
// ObjectBuilder (internal to platform/content): builds the objects of one scene or prefab file into the
// scene being built (Engine::BuildInto), asleep. Ids are the file's own. References are filled in a
// second pass, once the objects they name exist: building the roots of a list fills them batch by
// batch, while a batch's objects are still in the cache; Resolve() fills the rest and reports what
// names nothing.
#include <array>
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
  // Objects built between two fills of references: enough that building and filling each run long
  // stretches of their own code, few enough that a batch's objects are still in the cache when its
  // references are filled.
  static constexpr std::size_t kFillBatch = 256;

  // `document`: the file's tree and `text` its text, which outlive the builder.
  ObjectBuilder(std::string file, AssetDatabase& db, const JsonNode& document, std::string_view text);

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
  // The key `desc` may hold besides the object keys: "$schema" at the file's root, else none.
  std::string_view SchemaKey(const JsonNode& desc) const;
  void ApplyCommon(GameObject& go, const JsonNode& desc, const Where& pointer);
  void ReadTransform(Transform& t, const JsonNode& desc, const Where& pointer);
  Component& AddComponent(GameObject& go, const JsonNode& desc, const Where& pointer, const std::string& type);
  void OverrideOrAdd(GameObject& go, const JsonNode& desc, const Where& pointer);
  void BuildChildren(GameObject& go, const JsonNode& desc, const Where& pointer);
  void RegisterId(GameObject& go, const JsonNode& desc, const Where& pointer);
  GameObject& Lookup(std::string_view idPath, const Where& pointer) const;
  // Adds `objects` to the file's count; past kMaxObjects, a fault at `pointer`.
  void Count(std::size_t objects, const Where& pointer);

  // Fills the recorded references and calls whose objects exist, between two roots (so that no child
  // or component they name is still to come): those recorded since the last fill, and those that
  // waited for an object built since.
  void FillReady();
  // Fills `item` if every object it names from its id `first` on exists; else sets it aside, chained
  // to the first missing one. `waitedFor`: the object of id `first - 1`, which the item waited for.
  void FillOrWait(ValueReader::Item item, const ValueReader::ObjectLookup& lookup, std::size_t first,
                  GameObject* waitedFor = nullptr);

  ValueReader values_;
  // The file's ids: open addressing over an array of 8-byte slots (a hash tag and an index) into the
  // entries in the order the ids were first seen, so that in a large file the probe array stays in
  // the cache and a look-up of a nearby object finds its entry there too. Ids are views into the
  // document.
  class IdTable {
   public:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    struct Entry {
      std::uint64_t hash = 0;
      std::string_view id;
      GameObject* object = nullptr;    // null: named by a reference before any object took the id
      const JsonNode* desc = nullptr;  // where it is written, for the message about a second one
      std::uint32_t waiting = kNone;   // the first item set aside for this object (its handle)
      char head[20] = {};              // the id's first bytes
    };
    void Reserve(std::size_t count);
    // The index of the entry of `id`; a new one (object null) if the id is not there yet.
    std::uint32_t Insert(std::string_view id);
    const Entry* Find(std::string_view id) const;
    Entry& operator[](std::uint32_t index) { return entries_[index]; }

   private:
    static bool Same(const Entry& e, std::uint64_t hash, std::string_view id);
    void Rehash(std::size_t slots);
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> slots_;  // (hash >> 32) << 32 | (index + 1); 0: free
  };
  IdTable ids_;
  // Per item set aside: the next one waiting for the same object, and which of its ids that is.
  struct Waiter {
    std::uint32_t next = IdTable::kNone;
    std::uint32_t id = 0;
  };
  std::vector<Waiter> waiters_;
  std::vector<std::uint32_t> named_;  // entries that got their object while items waited for it
  // The objects FillOrWait found for the item it fills, by the item's own views of their ids, so
  // that filling it does not hash them again.
  struct Found {
    std::string_view id;
    GameObject* object = nullptr;
  };
  std::array<Found, 2> found_;
  std::vector<Ref<GameObject>> roots_;
  std::size_t built_ = 0;
  std::size_t filledAt_ = 0;  // built_ at the last FillReady
};

}  // namespace engine::content
