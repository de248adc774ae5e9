#pragma once
// ValueReader (internal to platform/content): reads the JSON of one file into reflected fields.
// Plain values are written at once; references are parsed and recorded, and filled by Resolve() once
// every object of the file exists, so a reference may point at an object written further down.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/JsonDoc.h"
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace engine::content {

class AssetDatabase;

// A parsed reference: "@id/Child:Type", "asset:path" or "prefab:path:Type".
struct RefText {
  enum class Kind { Object, Asset, Prefab } kind = Kind::Object;
  std::string text;  // as written, for messages
  std::string path;  // object id and child path, asset path or prefab path
  std::string type;  // a component type named after ':' (empty: the field's type decides)
};

class ValueReader {
 public:
  // Finds the object an "@id/Child" reference names; faults through Fail. Null: the file has no
  // objects (a data asset), so object references are faults.
  using ObjectLookup = std::function<GameObject&(const std::string& idPath, const std::string& pointer)>;

  ValueReader(std::string file, AssetDatabase& db);

  const std::string& file() const { return file_; }
  AssetDatabase& database() const { return db_; }
  [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const;

  // Reads `value` as a `type` into `dst`.
  void Read(const JsonNode& value, const TypeDesc& type, void* dst, const std::string& pointer);
  // Reads the members of `members` as fields of `info` into `instance`, skipping the reserved keys.
  void ReadFields(const JsonNode& members, const TypeInfo& info, void* instance, const std::string& pointer,
                  std::initializer_list<std::string_view> reserved);
  // Rejects members not in `allowed`; `what` names the thing for the message ("object", "transform").
  void CheckKeys(const JsonNode& members, std::initializer_list<std::string_view> allowed, const std::string& pointer,
                 const char* what) const;

  // The second pass: fills every recorded reference and checks every scene-event call.
  void Resolve(const ObjectLookup& lookup);

  // Loads what an "asset:" or "prefab:" reference names; a missing file or a fault in it is a fault here.
  Asset& LoadAsset(const std::string& path, const std::string& pointer) const;
  GameObject& LoadPrefab(const std::string& path, const std::string& pointer) const;

  RefText ParseRef(const JsonNode& value, const std::string& pointer) const;
  // The component of `go` whose registered type (or a registered base of it) is `ref.type`.
  Component& ComponentOf(GameObject& go, const RefText& ref, const std::string& pointer) const;

 private:
  struct PendingRef {
    void* slot;
    const TypeDesc* type;
    RefText ref;
    std::string pointer;
  };
  struct PendingCall {
    SceneCall* call;
    RefText target;
    std::string method;
    const JsonNode* arg;  // null: none written (the document outlives Resolve)
    std::string pointer;
  };

  void ReadSceneEvent(const JsonNode& value, SceneEvent& event, const std::string& pointer);
  Object& Target(const RefText& ref, const ObjectLookup& lookup, const std::string& pointer) const;
  void ResolveRef(const PendingRef& p, const ObjectLookup& lookup) const;
  void ResolveCall(const PendingCall& p, const ObjectLookup& lookup) const;

  std::string file_;
  AssetDatabase& db_;
  std::vector<PendingRef> refs_;
  std::vector<PendingCall> calls_;
};

// The registered name of an object's type ("GameObject" for game objects).
std::string TypeNameOf(const Object& obj);

}  // namespace engine::content
