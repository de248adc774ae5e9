#pragma once
// ValueReader (internal to platform/content): reads the JSON of one file into reflected fields.
// Plain values are written at once; references are parsed and recorded, and filled in a second pass
// once the objects they name exist, so a reference may point at an object written further down.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/JsonDoc.h"
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace engine::content {

class AssetDatabase;

// A parsed reference: "@id/Child:Type", "asset:path" or "prefab:path:Type". Views into the file's
// document, which outlives the reader's second pass.
struct RefText {
  enum class Kind { Object, Asset, Prefab } kind = Kind::Object;
  std::string_view text;  // as written, for messages
  std::string_view path;  // object id and child path, asset path or prefab path
  std::string_view type;  // a component type named after ':' (empty: the field's type decides)
};

class ValueReader {
 public:
  // Finds the object an "@id/Child" reference names; faults through Fail. Null: the file has no
  // objects (a data asset), so object references are faults.
  using ObjectLookup = std::function<GameObject&(std::string_view idPath, const Where& pointer)>;

  // `document`: the tree of the file, in which a fault of the second pass finds its pointer;
  // `text`: the file's text, in which a fault finds its line and column.
  ValueReader(std::string file, AssetDatabase& db, const JsonNode& document, std::string_view text);

  const std::string& file() const { return file_; }
  AssetDatabase& database() const { return db_; }
  const JsonNode& document() const { return document_; }
  [[noreturn]] void Fail(std::string_view pointer, const std::string& reason) const;
  [[noreturn]] void Fail(const Where& pointer, const std::string& reason) const { Fail(pointer.str(), reason); }
  // A fault because a file this one needs failed with `cause`.
  [[noreturn]] void Fail(const Where& pointer, const std::string& reason, const ContentError& cause) const;
  // A value as a message shows it: a number as the file writes it (99999999999999999999, not 1e+20).
  std::string Written(const JsonNode& value, const Where& pointer) const;

  // Reads `value` as a `type` into `dst`; `field`, when given, bounds the numbers read.
  void Read(const JsonNode& value, const TypeDesc& type, void* dst, const Where& pointer,
            const FieldDesc* field = nullptr);
  // Reads the members of `members` as fields of `info` into `instance`, skipping the reserved keys.
  void ReadFields(const JsonNode& members, const TypeInfo& info, void* instance, const Where& pointer,
                  std::initializer_list<std::string_view> reserved);
  // Rejects members not in `allowed` (nor `also`, when not empty); `what` names the thing for the
  // message ("object", "transform").
  void CheckKeys(const JsonNode& members, std::initializer_list<std::string_view> allowed, const Where& pointer,
                 const char* what, std::string_view also = {}) const;

  // The second pass. Every reference and scene-event call read is recorded, in the order read. A
  // builder may fill the items it has recorded in steps, each as soon as the objects it names exist
  // (while they are still in the cache), and set aside those whose objects are still to come;
  // Resolve fills whatever is left. An item is named by a handle: its index among the items recorded
  // since the last ClearRecorded, or a handle SetAside returned.
  using Item = std::uint32_t;
  static constexpr Item kAside = Item{1} << 31;  // set in the handles of items set aside
  std::size_t recordedCount() const { return recorded_.size(); }
  // The object ids an item names: a reference's, or a call's target and an argument written as
  // "@id" (empty views where there is none).
  std::array<std::string_view, 2> NamedIds(Item item) const;
  // Fills one item (or checks one call) unless it is done, and marks it done.
  void Fill(Item item, const ObjectLookup& lookup);
  // Keeps a recorded item past ClearRecorded; the handle it has from then on (an item set aside
  // already keeps its own).
  Item SetAside(Item item);
  // Forgets the items recorded since the last call, each of them filled or set aside.
  void ClearRecorded() { recorded_.clear(); }
  // Fills every item not done yet, in the order read, and forgets them all.
  void Resolve(const ObjectLookup& lookup);

  // Loads what an "asset:" or "prefab:" reference names; a missing file or a fault in it is a fault here.
  Asset& LoadAsset(const std::string& path, const Where& pointer) const;
  GameObject& LoadPrefab(const std::string& path, const Where& pointer) const;

  RefText ParseRef(const JsonNode& value, const Where& pointer) const;
  // The component of `go` whose registered type (or a registered base of it) is `ref.type`.
  Component& ComponentOf(GameObject& go, const RefText& ref, const Where& pointer) const;

 private:
  // What waits for the second pass points into the document, which outlives Resolve: a reference
  // field (call null) or a scene-event call.
  struct Pending {
    SceneCall* call = nullptr;
    void* slot = nullptr;            // a reference field: where the reference goes
    const TypeDesc* type = nullptr;  // and the field's type
    RefText ref;                     // the field's reference, or the call's target
    std::string_view method;         // a call's method
    const JsonNode* arg = nullptr;   // a call's argument; null: none written
    const JsonNode* value = nullptr;
    std::uint32_t idSize = 0;  // an object reference's id: the first idSize bytes of ref.path
    bool done = false;
  };

  TextPosition PositionOfPointer(std::string_view pointer) const;
  void ReadSceneEvent(const JsonNode& value, SceneEvent& event, const Where& pointer);
  Object& Target(const RefText& ref, const ObjectLookup& lookup, const Where& pointer) const;
  void ResolveRef(const Pending& p, const ObjectLookup& lookup) const;
  void ResolveCall(const Pending& p, const ObjectLookup& lookup) const;

  std::string file_;
  AssetDatabase& db_;
  std::string_view text_;
  Pending& At(Item item) { return item & kAside ? aside_[item & ~kAside] : recorded_[item]; }
  const Pending& At(Item item) const { return item & kAside ? aside_[item & ~kAside] : recorded_[item]; }

  std::vector<Pending> recorded_;
  std::vector<Pending> aside_;  // recorded before everything in recorded_
  const JsonNode& document_;
};

// The registered name of an object's type ("GameObject" for game objects).
std::string TypeNameOf(const Object& obj);
// " (did you mean 'x'?)" when a name of `names` is close to `word`, else "".
std::string DidYouMean(std::string_view word, const std::vector<std::string>& names);
// The registered names of the types of one kind that can be made (for "did you mean").
std::vector<std::string> TypeNames(TypeKind kind);
// A bounded field's range in words: "0 or more", "from 0 to 1".
std::string RangeText(const FieldDesc& field);

}  // namespace engine::content
