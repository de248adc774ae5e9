#pragma once
// ObjectBuilder (internal to platform/content): builds the objects of one scene or prefab file into the
// scene being built (Engine::BuildInto), asleep. Ids are the file's own; Resolve() is the second pass
// that fills the references once every object exists.
#include <string>
#include <unordered_map>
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

  ObjectBuilder(std::string file, AssetDatabase& db);

  // Builds one object description (a plain object or a prefab instance) under `parent`, or as a root
  // of the scene being built when null. `defaultName` names an object that gives no "name".
  GameObject& Build(const JsonNode& desc, Transform* parent, const std::string& pointer,
                    const std::string& defaultName = "GameObject");
  // Builds every description of a list as roots.
  void BuildRoots(const JsonNode& list, const std::string& pointer);
  void Resolve();

  // Every root this builder placed, so that a failed build can take them away again.
  const std::vector<Ref<GameObject>>& roots() const { return roots_; }

 private:
  GameObject& BuildInstance(const JsonNode& desc, Transform* parent, const std::string& pointer);
  void ApplyCommon(GameObject& go, const JsonNode& desc, const std::string& pointer);
  void ReadTransform(Transform& t, const JsonNode& desc, const std::string& pointer);
  Component& AddComponent(GameObject& go, const JsonNode& desc, const std::string& pointer, const std::string& type);
  void OverrideOrAdd(GameObject& go, const JsonNode& desc, const std::string& pointer);
  void BuildChildren(GameObject& go, const JsonNode& desc, const std::string& pointer);
  void RegisterId(GameObject& go, const JsonNode& desc, const std::string& pointer);
  GameObject& Lookup(const std::string& idPath, const std::string& pointer) const;
  // Adds `objects` to the file's count; past kMaxObjects, a fault at `pointer`.
  void Count(std::size_t objects, const std::string& pointer);

  ValueReader values_;
  struct Named {
    GameObject* object;
    std::string pointer;
  };
  std::unordered_map<std::string, Named> ids_;
  std::vector<Ref<GameObject>> roots_;
  std::size_t built_ = 0;
};

}  // namespace engine::content
