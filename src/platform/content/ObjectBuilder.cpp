/*
 * Builds GameObjects from the parsed JSON of a scene or prefab and connects the references between
 * them. Build and BuildChildren call each other down the tree, creating each object before its
 * components and children, while values_ records the items whose ids must be looked up. BuildRoots
 * fills those items in batches: one that names an object not built yet is chained to that id in
 * ids_, and goes on once RegisterId has given the id its object. Resolve comes after building, as
 * Lookup then has to find what is asked for.
 */
#include "platform/content/ObjectBuilder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "platform/content/AssetDatabase.h"
#include "platform/core/Debug.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"

namespace engine::content {
// Entries of ids_ keep pointers to nodes of document and views of its id strings, so document must
// outlive the builder.
ObjectBuilder::ObjectBuilder(std::string file, AssetDatabase& db, const JsonNode& document, std::string_view text)
    : values_(std::move(file), db, document, text) {}

namespace {
// The object itself counts as well: a template with two childless children gives 3.
std::size_t CountObjects(const Transform& t) {
  std::size_t n = 1;
  for (int i = 0; i < t.childCount(); ++i) n += CountObjects(*t.GetChild(i));
  return n;
}
}  // namespace

// Called before the objects are made, so a file over the limit stops before the copy that would
// pass it. The running total also tells BuildRoots when a batch is due.
void ObjectBuilder::Count(std::size_t objects, const Where& ptr) {
  // Prefab instances copy whole templates, so a small file can ask for an exponential number of
  // objects (a prefab holding two instances of one holding two of...).
  built_ += objects;
  if (built_ > kMaxObjects)
    values_.Fail(ptr, Str("the file builds more than the limit of ", kMaxObjects, " objects (prefab copies included)"));
}

// Batches end only between roots, so when an item is filled, the children of an object built from
// this list are in place and a path below its id can be followed.
void ObjectBuilder::BuildRoots(const JsonNode& list, const Where& ptr) {
  if (!list.is_array()) values_.Fail(ptr, Str("expected a list of objects, got ", Describe(list)));
  // The number of roots is only an estimate of the number of ids: nested objects may have ids too,
  // and the table then grows in Insert.
  ids_.Reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    Build(list[i], nullptr, Where(ptr, i));
    // Counts objects, not roots: one root with a large subtree can complete a batch alone, and may
    // take it well past kFillBatch.
    if (built_ - filledAt_ >= kFillBatch) {
      FillReady();
      filledAt_ = built_;
    }
  }
  // The last batch is usually a partial one. Items whose ids still have no object stay chained
  // after it.
  FillReady();
}

// Works in two passes: first the items recorded since the last call, then the older ones whose
// awaited id has since been registered.
void ObjectBuilder::FillReady() {
  const ValueReader::ObjectLookup lookup = [this](std::string_view idPath, const Where& ptr) -> GameObject& {
    return Lookup(idPath, ptr);
  };
  const std::size_t count = values_.recordedCount();
  for (std::size_t i = 0; i < count; ++i) FillOrWait(static_cast<ValueReader::Item>(i), lookup, 0);
  // Indexes of recorded items end here, which is why FillOrWait has to set aside an item that must
  // wait.
  values_.ClearRecorded();
  // An item chained again here waits for another object, which is not in named_: this loop ends.
  for (std::size_t k = 0; k < named_.size(); ++k) {
    // The chain and the object are copied out before the loop below, because FillOrWait may insert
    // an id, which can move the entries and leave e dangling.
    IdTable::Entry& e = ids_[named_[k]];
    std::uint32_t item = std::exchange(e.waiting, IdTable::kNone);
    GameObject* object = e.object;
    while (item != IdTable::kNone) {
      // A copy, not a reference: FillOrWait may write to waiters_ or resize it before w.next is
      // read.
      const Waiter w = waiters_[item & ~ValueReader::kAside];
      // The ids before the one it waited for were found already; this one is `object`.
      FillOrWait(item, lookup, w.id + 1u, object);
      item = w.next;
    }
  }
  named_.clear();
}

// Fills an item once the ids it names have objects, or else chains it to the first one that has
// none. For an item naming "a" and "b", both unbuilt: it waits at "a" with k = 0, resumes with
// first = 1, waits at "b" with k = 1, resumes with first = 2, skips the loop and is filled. An
// item is thus in one chain at a time.
void ObjectBuilder::FillOrWait(ValueReader::Item item, const ValueReader::ObjectLookup& lookup, std::size_t first,
                               GameObject* waitedFor) {
  const std::array<std::string_view, 2> ids = values_.NamedIds(item);
  found_ = {};
  // Spares Lookup a search of the table for this id. When first is 2, found_[0] stays empty and
  // Lookup finds the earlier id in ids_.
  if (waitedFor) found_[first - 1] = {ids[first - 1], waitedFor};
  for (std::size_t k = first; k < ids.size(); ++k) {
    const std::string_view id = ids[k];
    // An empty view means that the item names no object in this place.
    if (id.empty()) continue;
    // Inserting an unknown id makes an entry without an object, which gives the waiting item a
    // chain to hang on until RegisterId fills it in.
    IdTable::Entry& e = ids_[ids_.Insert(id)];
    if (e.object) {
      found_[k] = {id, e.object};
      continue;
    }
    const ValueReader::Item kept = values_.SetAside(item);
    const std::uint32_t slot = kept & ~ValueReader::kAside;
    if (waiters_.size() <= slot) waiters_.resize(slot + 1);
    // Pushed at the front of the chain: the previous first item becomes next, or kNone if there
    // was none. The stored k tells FillReady where to resume.
    waiters_[slot] = {e.waiting, static_cast<std::uint32_t>(k)};
    e.waiting = kept;
    return;
  }
  values_.Fill(item, lookup);
  found_ = {};
}

// The root is recognized by the address of its node, so a nested object with the same contents
// does not get the extra key.
std::string_view ObjectBuilder::SchemaKey(const JsonNode& desc) const {
  // A prefab file's root may name its schema for an editor.
  return &desc == &values_.document() ? "$schema" : "";
}

// An object with "prefab" goes to BuildInstance, which accepts other keys: "shape" is not among
// them.
GameObject& ObjectBuilder::Build(const JsonNode& desc, Transform* parent, const Where& ptr,
                                 const std::string& defaultName) {
  if (!desc.is_object()) values_.Fail(ptr, Str("expected an object {\"name\": ...}, got ", Describe(desc)));
  if (desc.contains("prefab")) return BuildInstance(desc, parent, ptr);
  values_.CheckKeys(desc, {"id", "name", "active", "tag", "layer", "transform", "shape", "components", "children"}, ptr,
                    "an object", SchemaKey(desc));

  std::string name = defaultName;
  if (desc.contains("name")) {
    const JsonNode& n = desc["name"];
    if (!n.is_string()) values_.Fail(Where(ptr, "name"), Str("expected a string, got ", Describe(n)));
    name = n.get<std::string>();
  }
  Count(1, ptr);
  GameObject& go = *GameObject::Create(name, parent);
  // Only objects without a parent are listed in roots_; the others are reached through their
  // parent's Transform.
  if (!parent) roots_.emplace_back(&go);
  RegisterId(go, desc, ptr);
  ApplyCommon(go, desc, ptr);

  if (desc.contains("shape")) {
    const Where at(ptr, "shape");
    AddComponent(go, desc["shape"], at, "Shape");
  }
  if (desc.contains("components")) {
    const JsonNode& list = desc["components"];
    const Where at(ptr, "components");
    if (!list.is_array()) values_.Fail(at, Str("expected a list of components, got ", Describe(list)));
    // The empty type name makes each entry state its own "type".
    for (std::size_t i = 0; i < list.size(); ++i) AddComponent(go, list[i], Where(at, i), "");
  }
  BuildChildren(go, desc, ptr);
  return go;
}

GameObject& ObjectBuilder::BuildInstance(const JsonNode& desc, Transform* parent, const Where& ptr) {
  values_.CheckKeys(desc, {"id", "prefab", "name", "active", "tag", "layer", "transform", "components", "children"},
                    ptr, "a prefab instance", SchemaKey(desc));
  const JsonNode& path = desc["prefab"];
  const Where pathAt(ptr, "prefab");
  if (!path.is_string() || path.get<std::string>().empty())
    values_.Fail(pathAt, Str("expected a prefab path such as \"prefabs/coin\", got ", Describe(path)));
  GameObject& tmpl = values_.LoadPrefab(path.get<std::string>(), pathAt);
  // The whole template is charged, not just its root: an instance of a template with three objects
  // adds 3.
  Count(CountObjects(tmpl.transform()), ptr);

  // Instantiate points the copy's internal references at the copy; the scene being built is asleep,
  // so the copy does not wake here.
  GameObject& go = *Instantiate(tmpl, parent);
  if (!parent) roots_.emplace_back(&go);
  // The copy takes the template's name, whatever Instantiate called it, unless the file gives one
  // below.
  go.SetName(tmpl.name());
  if (desc.contains("name")) {
    const JsonNode& n = desc["name"];
    if (!n.is_string()) values_.Fail(Where(ptr, "name"), Str("expected a string, got ", Describe(n)));
    go.SetName(n.get<std::string>());
  }
  // Only the root of the copy gets an id here. Objects inside it are reached by a path, such as
  // "coin1/Glow" for the child Glow of the instance "coin1".
  RegisterId(go, desc, ptr);
  ApplyCommon(go, desc, ptr);
  if (desc.contains("components")) {
    const JsonNode& list = desc["components"];
    const Where at(ptr, "components");
    if (!list.is_array()) values_.Fail(at, Str("expected a list of components, got ", Describe(list)));
    for (std::size_t i = 0; i < list.size(); ++i) OverrideOrAdd(go, list[i], Where(at, i));
  }
  // These children are added to those copied from the template.
  BuildChildren(go, desc, ptr);
  return go;
}

// Only keys that are present are applied, so a plain object keeps its defaults and a prefab
// instance keeps what the template set.
void ObjectBuilder::ApplyCommon(GameObject& go, const JsonNode& desc, const Where& ptr) {
  if (desc.contains("active")) {
    const JsonNode& a = desc["active"];
    if (!a.is_boolean()) values_.Fail(Where(ptr, "active"), Str("expected true or false, got ", Describe(a)));
    go.SetActive(a.get<bool>());
  }
  if (desc.contains("tag")) {
    const JsonNode& t = desc["tag"];
    if (!t.is_string()) values_.Fail(Where(ptr, "tag"), Str("expected a string, got ", Describe(t)));
    go.SetTag(t.get<std::string>());
  }
  if (desc.contains("layer")) {
    const JsonNode& l = desc["layer"];
    // The integer test comes first, so the range is compared only for whole numbers. Both 0 and 31
    // are accepted; -1 and 32 are refused.
    if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() > 31)
      values_.Fail(Where(ptr, "layer"), Str("expected a layer number 0 to 31, got ", Describe(l)));
    go.SetLayer(l.get<int>());
  }
  if (desc.contains("transform")) ReadTransform(go.transform(), desc["transform"], Where(ptr, "transform"));
}

// Values are local, relative to the parent. The three parts are independent: an instance that
// gives only "position" keeps the template's rotation and scale.
void ObjectBuilder::ReadTransform(Transform& t, const JsonNode& desc, const Where& ptr) {
  if (!desc.is_object())
    values_.Fail(ptr, Str("expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}, got ",
                          Describe(desc)));
  values_.CheckKeys(desc, {"position", "rotation", "scale"}, ptr, "a transform");
  if (desc.contains("position")) {
    Vector3 p;
    values_.Read(desc["position"], *TypeOf<Vector3>(), &p, Where(ptr, "position"));
    t.SetLocalPosition(p);
  }
  if (desc.contains("rotation")) {
    Quaternion q;
    values_.Read(desc["rotation"], *TypeOf<Quaternion>(), &q, Where(ptr, "rotation"));
    t.SetLocalRotation(q);
  }
  if (desc.contains("scale")) {
    Vector3 s;
    values_.Read(desc["scale"], *TypeOf<Vector3>(), &s, Where(ptr, "scale"));
    t.SetLocalScale(s);
  }
}

// With an empty fixedType the type comes from "type" in desc; otherwise it is fixedType and a
// "type" key is refused. The checks rely on Fail not returning, since info is used after them
// without another test.
Component& ObjectBuilder::AddComponent(GameObject& go, const JsonNode& desc, const Where& ptr,
                                       const std::string& fixedType) {
  if (!desc.is_object()) values_.Fail(ptr, Str("expected a component {\"type\": ...}, got ", Describe(desc)));
  std::string type = fixedType;
  const Where typeNamed(ptr, "type");
  // Faults point at the "type" key when the file wrote one, and at the component itself when the
  // type was fixed by the caller.
  const Where& typeAt = fixedType.empty() ? typeNamed : ptr;
  if (fixedType.empty()) {
    if (!desc.contains("type")) values_.Fail(ptr, "a component needs a \"type\"");
    const JsonNode& t = desc["type"];
    if (!t.is_string()) values_.Fail(typeAt, Str("expected a component type name, got ", Describe(t)));
    type = t.get<std::string>();
  } else if (desc.contains("type")) {
    values_.Fail(Where(ptr, "type"), Str("a \"shape\" is always of type ", fixedType));
  }
  // Tested before the registry is asked, so the message can point to the "transform" key.
  if (type == "Transform") values_.Fail(typeAt, "every object has a Transform already; set it with \"transform\"");
  const TypeInfo* info = TypeRegistry::Find(type);
  if (!info)
    values_.Fail(typeAt, fixedType.empty() ? Str("unknown component type '", type, "'",
                                                 DidYouMean(type, TypeNames(TypeKind::Component)))
                                           : Str("\"shape\" needs the component type '", type,
                                                 "', which is not registered (is the render library linked?)"));
  if (info->kind != TypeKind::Component) values_.Fail(typeAt, Str(type, " is an asset type, not a component type"));
  if (!info->create) values_.Fail(typeAt, Str(type, " is abstract and can't be placed"));

  // The new object stays owned by made until the cast has succeeded, so a failed cast still frees
  // it. After release, the same object is owned through raw by the pointer given to go.
  std::unique_ptr<Object> made = info->create();
  auto* raw = dynamic_cast<Component*>(made.get());
  if (!raw) values_.Fail(typeAt, Str(type, " is registered as a component but is not one"));
  made.release();
  Component& c = *go.AddComponent(std::unique_ptr<Component>(raw));
  if (desc.contains("enabled")) {
    const JsonNode& e = desc["enabled"];
    if (!e.is_boolean()) values_.Fail(Where(ptr, "enabled"), Str("expected true or false, got ", Describe(e)));
    c.SetEnabled(e.get<bool>());
  }
  // "type" and "enabled" were dealt with above and are not fields of the component, so they are
  // passed as keys to leave out.
  values_.ReadFields(desc, *info, &c, ptr, {"type", "enabled"});
  return c;
}

// Types match only when they have the same TypeInfo, and the first match in component order takes
// the values. An entry without a usable "type", or with an unregistered one, falls through to
// AddComponent, which reports the fault.
void ObjectBuilder::OverrideOrAdd(GameObject& go, const JsonNode& desc, const Where& ptr) {
  // A type the instance already has is overridden field by field; any other type is added.
  if (desc.is_object() && desc.contains("type") && desc["type"].is_string()) {
    const TypeInfo* info = TypeRegistry::Find(desc["type"].get<std::string>());
    for (auto& c : go.components()) {
      if (!info || TypeRegistry::FindFor(*c) != info) continue;
      if (desc.contains("enabled")) {
        const JsonNode& e = desc["enabled"];
        if (!e.is_boolean()) values_.Fail(Where(ptr, "enabled"), Str("expected true or false, got ", Describe(e)));
        c->SetEnabled(e.get<bool>());
      }
      values_.ReadFields(desc, *info, c.get(), ptr, {"type", "enabled"});
      return;
    }
  }
  AddComponent(go, desc, ptr, "");
}

void ObjectBuilder::BuildChildren(GameObject& go, const JsonNode& desc, const Where& ptr) {
  if (!desc.contains("children")) return;
  const JsonNode& list = desc["children"];
  const Where at(ptr, "children");
  if (!list.is_array()) values_.Fail(at, Str("expected a list of objects, got ", Describe(list)));
  for (std::size_t i = 0; i < list.size(); ++i) Build(list[i], &go.transform(), Where(at, i));
}

// Gives an id its object. The entry may exist already without one, if an item asked for the id
// first; an entry that has an object means a duplicate.
void ObjectBuilder::RegisterId(GameObject& go, const JsonNode& desc, const Where& ptr) {
  if (!desc.contains("id")) return;
  const JsonNode& id = desc["id"];
  const Where at(ptr, "id");
  if (!id.is_string() || id.get<std::string>().empty())
    values_.Fail(at, Str("expected an id string, got ", Describe(id)));
  const std::string_view s = id.string();
  // Lookup splits at the first '/', so an id holding one could not be found.
  if (s.find_first_of("/:@") != std::string_view::npos)
    values_.Fail(at, Str("an id can't hold '/', ':' or '@' (\"", s, "\")"));
  const std::uint32_t index = ids_.Insert(s);
  IdTable::Entry& e = ids_[index];
  if (!e.object) {
    e.object = &go;
    // Kept to tell where the first object is if the id turns up again.
    e.desc = &desc;
    // Chained items are not filled at once: the next FillReady takes them up from named_.
    if (e.waiting != IdTable::kNone) named_.push_back(index);
  } else {
    const std::string other = PointerOf(values_.document(), *e.desc);
    values_.Fail(
        at, Str("two objects with id '", s, "' (the other at ", other.empty() ? std::string("the root") : other, ")"));
  }
}

// Takes an id, or an id and a path of child names: "door/Hinge/Left" finds the object "door", then
// searches below it for "Hinge/Left".
GameObject& ObjectBuilder::Lookup(std::string_view idPath, const Where& ptr) const {
  const auto slash = idPath.find('/');
  const std::string_view id = idPath.substr(0, slash);
  GameObject* object = nullptr;
  // Compares address and length, not characters, so it matches only the very views FillOrWait
  // stored. Equal text held elsewhere is still found through the table below.
  for (const Found& f : found_)
    if (f.id.data() == id.data() && f.id.size() == id.size()) object = f.object;
  if (!object) {
    const IdTable::Entry* e = ids_.Find(id);
    // An entry without an object was made by a waiting item, so the id counts as unknown.
    if (!e || !e->object) values_.Fail(ptr, Str("no object with id '", id, "' in this file"));
    object = e->object;
  }
  if (slash == std::string_view::npos) return *object;
  const std::string_view rest = idPath.substr(slash + 1);
  Transform* t = object->transform().Find(rest);
  if (!t) values_.Fail(ptr, Str("object '", id, "' has no child '", rest, "'"));
  return t->gameObject();
}

// Keeps the number of slots a power of two and the table at most half full. For 100 ids in an
// empty table, 64 and 128 are below 200, so it takes 256.
void ObjectBuilder::IdTable::Reserve(std::size_t count) {
  std::size_t slots = 64;
  while (slots < (entries_.size() + count) * 2) slots *= 2;
  if (slots > slots_.size()) Rehash(slots);
  entries_.reserve(entries_.size() + count);
}

// A slot holds the upper half of the hash and, in its lower half, the entry's index plus 1, so
// that 0 can mean free even for entry 0. Entries keep their indexes, so those in named_ stay
// valid.
void ObjectBuilder::IdTable::Rehash(std::size_t slots) {
  slots_.assign(slots, 0);
  const std::size_t mask = slots - 1;
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    const std::uint64_t hash = entries_[index].hash;
    std::size_t i = hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = (hash >> 32 << 32) | (index + 1);
  }
}

// Compares the start of the id with the copy in the entry, and reads the viewed text only for what
// goes beyond head.
bool ObjectBuilder::IdTable::Same(const Entry& e, std::uint64_t hash, std::string_view id) {
  if (e.hash != hash || e.id.size() != id.size()) return false;
  const std::size_t head = std::min(id.size(), sizeof e.head);
  return std::memcmp(e.head, id.data(), head) == 0 &&
         std::memcmp(e.id.data() + head, id.data() + head, id.size() - head) == 0;
}

// Returns the index of the entry for id, adding one without an object if there is none. It is an
// index because a later insert can move the entries. The id is kept as a view, so its text must
// outlive the table.
std::uint32_t ObjectBuilder::IdTable::Insert(std::string_view id) {
  // Growing first leaves a free slot, without which the search for a new id would never end. With
  // 64 slots the 33rd entry doubles the table, as 33 * 2 is more than 64. The mask below must be
  // taken after this.
  if ((entries_.size() + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(64, slots_.size() * 2));
  const std::uint64_t hash = std::hash<std::string_view>{}(id);
  const std::uint64_t tag = hash >> 32 << 32;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = slots_[i];
    if (slot == 0) {
      const auto index = static_cast<std::uint32_t>(entries_.size());
      Entry& e = entries_.emplace_back();
      e.hash = hash;
      e.id = id;
      std::memcpy(e.head, id.data(), std::min(id.size(), sizeof e.head));
      slots_[i] = tag | (index + 1);
      return index;
    }
    const auto index = static_cast<std::uint32_t>(slot) - 1;
    // The tag rules out most other ids without reading their entries; Same then decides.
    if ((slot & ~std::uint64_t{0xffffffff}) == tag && Same(entries_[index], hash, id)) return index;
  }
}

const ObjectBuilder::IdTable::Entry* ObjectBuilder::IdTable::Find(std::string_view id) const {
  // With no slots the mask would wrap round to its largest value and the first read would be out
  // of range.
  if (slots_.empty()) return nullptr;
  const std::uint64_t hash = std::hash<std::string_view>{}(id);
  const std::uint64_t tag = hash >> 32 << 32;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = slots_[i];
    if (slot == 0) return nullptr;
    const Entry& e = entries_[static_cast<std::uint32_t>(slot) - 1];
    if ((slot & ~std::uint64_t{0xffffffff}) == tag && Same(e, hash, id)) return &e;
  }
}

// Call it once the objects are built: at this point nothing waits, and Lookup fails on an id
// without an object.
void ObjectBuilder::Resolve() {
  values_.Resolve([this](std::string_view idPath, const Where& ptr) -> GameObject& { return Lookup(idPath, ptr); });
}

}  // namespace engine::content
