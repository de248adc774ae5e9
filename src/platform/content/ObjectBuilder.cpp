#include "platform/content/ObjectBuilder.h"

#include <memory>

#include "platform/content/AssetDatabase.h"
#include "platform/core/Debug.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"

namespace engine::content {
ObjectBuilder::ObjectBuilder(std::string file, AssetDatabase& db) : values_(std::move(file), db) {}

namespace {
std::size_t CountObjects(const Transform& t) {
  std::size_t n = 1;
  for (int i = 0; i < t.childCount(); ++i) n += CountObjects(*t.GetChild(i));
  return n;
}
}  // namespace

void ObjectBuilder::Count(std::size_t objects, const std::string& ptr) {
  // Prefab instances copy whole templates, so a small file can ask for an exponential number of
  // objects (a prefab holding two instances of one holding two of...).
  built_ += objects;
  if (built_ > kMaxObjects)
    values_.Fail(ptr, Str("the file builds more than the limit of ", kMaxObjects, " objects (prefab copies included)"));
}

void ObjectBuilder::BuildRoots(const JsonNode& list, const std::string& ptr) {
  if (!list.is_array()) values_.Fail(ptr, Str("expected a list of objects, got ", Describe(list)));
  for (std::size_t i = 0; i < list.size(); ++i) Build(list[i], nullptr, PointerJoin(ptr, i));
}

GameObject& ObjectBuilder::Build(const JsonNode& desc, Transform* parent, const std::string& ptr,
                                 const std::string& defaultName) {
  if (!desc.is_object()) values_.Fail(ptr, Str("expected an object {\"name\": ...}, got ", Describe(desc)));
  if (desc.contains("prefab")) return BuildInstance(desc, parent, ptr);
  values_.CheckKeys(desc, {"id", "name", "active", "tag", "layer", "transform", "shape", "components", "children"},
                    ptr, "an object");

  std::string name = defaultName;
  if (desc.contains("name")) {
    const JsonNode& n = desc["name"];
    if (!n.is_string()) values_.Fail(PointerJoin(ptr, "name"), Str("expected a string, got ", Describe(n)));
    name = n.get<std::string>();
  }
  Count(1, ptr);
  GameObject& go = *GameObject::Create(name, parent);
  if (!parent) roots_.emplace_back(&go);
  RegisterId(go, desc, ptr);
  ApplyCommon(go, desc, ptr);

  if (desc.contains("shape")) {
    const std::string at = PointerJoin(ptr, "shape");
    AddComponent(go, desc["shape"], at, "Shape");
  }
  if (desc.contains("components")) {
    const JsonNode& list = desc["components"];
    const std::string at = PointerJoin(ptr, "components");
    if (!list.is_array()) values_.Fail(at, Str("expected a list of components, got ", Describe(list)));
    for (std::size_t i = 0; i < list.size(); ++i) AddComponent(go, list[i], PointerJoin(at, i), "");
  }
  BuildChildren(go, desc, ptr);
  return go;
}

GameObject& ObjectBuilder::BuildInstance(const JsonNode& desc, Transform* parent, const std::string& ptr) {
  values_.CheckKeys(desc, {"id", "prefab", "name", "active", "tag", "layer", "transform", "components", "children"},
                    ptr, "a prefab instance");
  const JsonNode& path = desc["prefab"];
  const std::string pathAt = PointerJoin(ptr, "prefab");
  if (!path.is_string() || path.get<std::string>().empty())
    values_.Fail(pathAt, Str("expected a prefab path such as \"prefabs/coin\", got ", Describe(path)));
  GameObject& tmpl = values_.LoadPrefab(path.get<std::string>(), pathAt);
  Count(CountObjects(tmpl.transform()), ptr);

  // Instantiate points the copy's internal references at the copy; the scene being built is asleep,
  // so the copy does not wake here.
  GameObject& go = *Instantiate(tmpl, parent);
  if (!parent) roots_.emplace_back(&go);
  go.SetName(tmpl.name());
  if (desc.contains("name")) {
    const JsonNode& n = desc["name"];
    if (!n.is_string()) values_.Fail(PointerJoin(ptr, "name"), Str("expected a string, got ", Describe(n)));
    go.SetName(n.get<std::string>());
  }
  RegisterId(go, desc, ptr);
  ApplyCommon(go, desc, ptr);
  if (desc.contains("components")) {
    const JsonNode& list = desc["components"];
    const std::string at = PointerJoin(ptr, "components");
    if (!list.is_array()) values_.Fail(at, Str("expected a list of components, got ", Describe(list)));
    for (std::size_t i = 0; i < list.size(); ++i) OverrideOrAdd(go, list[i], PointerJoin(at, i));
  }
  BuildChildren(go, desc, ptr);
  return go;
}

void ObjectBuilder::ApplyCommon(GameObject& go, const JsonNode& desc, const std::string& ptr) {
  if (desc.contains("active")) {
    const JsonNode& a = desc["active"];
    if (!a.is_boolean()) values_.Fail(PointerJoin(ptr, "active"), Str("expected true or false, got ", Describe(a)));
    go.SetActive(a.get<bool>());
  }
  if (desc.contains("tag")) {
    const JsonNode& t = desc["tag"];
    if (!t.is_string()) values_.Fail(PointerJoin(ptr, "tag"), Str("expected a string, got ", Describe(t)));
    go.SetTag(t.get<std::string>());
  }
  if (desc.contains("layer")) {
    const JsonNode& l = desc["layer"];
    if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() > 31)
      values_.Fail(PointerJoin(ptr, "layer"), Str("expected a layer number 0 to 31, got ", Describe(l)));
    go.SetLayer(l.get<int>());
  }
  if (desc.contains("transform")) ReadTransform(go.transform(), desc["transform"], PointerJoin(ptr, "transform"));
}

void ObjectBuilder::ReadTransform(Transform& t, const JsonNode& desc, const std::string& ptr) {
  if (!desc.is_object())
    values_.Fail(ptr, Str("expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}, got ",
                          Describe(desc)));
  values_.CheckKeys(desc, {"position", "rotation", "scale"}, ptr, "a transform");
  if (desc.contains("position")) {
    Vector3 p;
    values_.Read(desc["position"], *TypeOf<Vector3>(), &p, PointerJoin(ptr, "position"));
    t.SetLocalPosition(p);
  }
  if (desc.contains("rotation")) {
    Quaternion q;
    values_.Read(desc["rotation"], *TypeOf<Quaternion>(), &q, PointerJoin(ptr, "rotation"));
    t.SetLocalRotation(q);
  }
  if (desc.contains("scale")) {
    Vector3 s;
    values_.Read(desc["scale"], *TypeOf<Vector3>(), &s, PointerJoin(ptr, "scale"));
    t.SetLocalScale(s);
  }
}

Component& ObjectBuilder::AddComponent(GameObject& go, const JsonNode& desc, const std::string& ptr,
                                       const std::string& fixedType) {
  if (!desc.is_object()) values_.Fail(ptr, Str("expected a component {\"type\": ...}, got ", Describe(desc)));
  std::string type = fixedType;
  std::string typeAt = ptr;
  if (fixedType.empty()) {
    if (!desc.contains("type")) values_.Fail(ptr, "a component needs a \"type\"");
    typeAt = PointerJoin(ptr, "type");
    const JsonNode& t = desc["type"];
    if (!t.is_string()) values_.Fail(typeAt, Str("expected a component type name, got ", Describe(t)));
    type = t.get<std::string>();
  } else if (desc.contains("type")) {
    values_.Fail(PointerJoin(ptr, "type"), Str("a \"shape\" is always of type ", fixedType));
  }
  if (type == "Transform") values_.Fail(typeAt, "every object has a Transform already; set it with \"transform\"");
  const TypeInfo* info = TypeRegistry::Find(type);
  if (!info)
    values_.Fail(typeAt, fixedType.empty() ? Str("unknown component type '", type, "'")
                                           : Str("\"shape\" needs the component type '", type,
                                                 "', which is not registered (is the render library linked?)"));
  if (info->kind != TypeKind::Component) values_.Fail(typeAt, Str(type, " is an asset type, not a component type"));
  if (!info->create) values_.Fail(typeAt, Str(type, " is abstract and can't be placed"));

  std::unique_ptr<Object> made = info->create();
  auto* raw = dynamic_cast<Component*>(made.get());
  if (!raw) values_.Fail(typeAt, Str(type, " is registered as a component but is not one"));
  made.release();
  Component& c = *go.AddComponent(std::unique_ptr<Component>(raw));
  if (desc.contains("enabled")) {
    const JsonNode& e = desc["enabled"];
    if (!e.is_boolean()) values_.Fail(PointerJoin(ptr, "enabled"), Str("expected true or false, got ", Describe(e)));
    c.SetEnabled(e.get<bool>());
  }
  values_.ReadFields(desc, *info, &c, ptr, {"type", "enabled"});
  return c;
}

void ObjectBuilder::OverrideOrAdd(GameObject& go, const JsonNode& desc, const std::string& ptr) {
  // A type the instance already has is overridden field by field; any other type is added.
  if (desc.is_object() && desc.contains("type") && desc["type"].is_string()) {
    const TypeInfo* info = TypeRegistry::Find(desc["type"].get<std::string>());
    for (auto& c : go.components()) {
      if (!info || TypeRegistry::FindFor(*c) != info) continue;
      if (desc.contains("enabled")) {
        const JsonNode& e = desc["enabled"];
        if (!e.is_boolean())
          values_.Fail(PointerJoin(ptr, "enabled"), Str("expected true or false, got ", Describe(e)));
        c->SetEnabled(e.get<bool>());
      }
      values_.ReadFields(desc, *info, c.get(), ptr, {"type", "enabled"});
      return;
    }
  }
  AddComponent(go, desc, ptr, "");
}

void ObjectBuilder::BuildChildren(GameObject& go, const JsonNode& desc, const std::string& ptr) {
  if (!desc.contains("children")) return;
  const JsonNode& list = desc["children"];
  const std::string at = PointerJoin(ptr, "children");
  if (!list.is_array()) values_.Fail(at, Str("expected a list of objects, got ", Describe(list)));
  for (std::size_t i = 0; i < list.size(); ++i) Build(list[i], &go.transform(), PointerJoin(at, i));
}

void ObjectBuilder::RegisterId(GameObject& go, const JsonNode& desc, const std::string& ptr) {
  if (!desc.contains("id")) return;
  const JsonNode& id = desc["id"];
  const std::string at = PointerJoin(ptr, "id");
  if (!id.is_string() || id.get<std::string>().empty()) values_.Fail(at, Str("expected an id string, got ", Describe(id)));
  const std::string s = id.get<std::string>();
  if (s.find_first_of("/:@") != std::string::npos) values_.Fail(at, Str("an id can't hold '/', ':' or '@' (\"", s, "\")"));
  auto [it, fresh] = ids_.emplace(s, Named{&go, ptr});
  if (!fresh)
    values_.Fail(at, Str("two objects with id '", s, "' (the other at ",
                         it->second.pointer.empty() ? std::string("the root") : it->second.pointer, ")"));
}

GameObject& ObjectBuilder::Lookup(const std::string& idPath, const std::string& ptr) const {
  const auto slash = idPath.find('/');
  const std::string id = idPath.substr(0, slash);
  auto it = ids_.find(id);
  if (it == ids_.end()) values_.Fail(ptr, Str("no object with id '", id, "' in this file"));
  if (slash == std::string::npos) return *it->second.object;
  const std::string rest = idPath.substr(slash + 1);
  Transform* t = it->second.object->transform().Find(rest);
  if (!t) values_.Fail(ptr, Str("object '", id, "' has no child '", rest, "'"));
  return t->gameObject();
}

void ObjectBuilder::Resolve() {
  values_.Resolve([this](const std::string& idPath, const std::string& ptr) -> GameObject& {
    return Lookup(idPath, ptr);
  });
}

}  // namespace engine::content
