/*
 * Deep-copies a game object tree in stages: clone the objects and components, redirect references
 * among them, place the root, then wake it. One CloneAccess serves one copy, and its map from
 * original to copy links the first two stages. The order matters: references can be redirected
 * only once the whole tree exists, and waking comes last so that Awake and OnEnable find the copy
 * linked, named and posed.
 */
#include "platform/core/Instantiate.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

struct CloneAccess {
  struct Copied {
    Component* component;
    const TypeInfo* info;
  };
  // The slot works as a key without its generation because the originals are all alive during the
  // copy, so no two share one.
  std::unordered_map<std::uint32_t, Object*> map;  // original's slot -> its copy
  std::vector<Copied> copied;

  // Parents are built before children, but a child gets its parent_ only after its own subtree is
  // done. activeInHierarchy_ is not meaningful until Wake recomputes it.
  std::unique_ptr<GameObject> CloneTree(const GameObject& src) {
    auto copy = std::unique_ptr<GameObject>(new GameObject(src.name_));
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    copy->activeSelf_ = src.activeSelf_;
    Transform& t = *copy->transform_;
    t.SetLocalPosition(src.transform_->localPosition());
    t.SetLocalRotation(src.transform_->localRotation());
    t.SetLocalScale(src.transform_->localScale());
    t.SetEnabled(src.transform_->enabled());
    map[src.GetInstanceID()] = copy.get();
    map[src.transform_->GetInstanceID()] = copy->transform_;

    Engine* e = Engine::TryCurrent();
    // Index 0 is the transform, which the new object already has; its values were copied above.
    for (std::size_t i = 1; i < src.components_.size(); ++i) {
      const Component& c = *src.components_[i];
      const TypeInfo* info = TypeRegistry::FindFor(c);
      if (!info || !info->clone) {
        Debug::LogError(Str("Instantiate: component ", detail::Demangle(typeid(c).name()), " on '", src.name_,
                            "' is not registered and was not copied"));
        continue;
      }
      std::unique_ptr<Object> obj = info->clone(c);
      auto* cc = static_cast<Component*>(obj.release());
      cc->gameObject_ = copy.get();
      copy->components_.emplace_back(cc);
      if (e) e->RegisterComponent(cc);
      map[c.GetInstanceID()] = cc;
      copied.push_back({cc, info});
    }
    for (auto& child : src.children_) {
      auto ch = CloneTree(*child);
      ch->parent_ = copy.get();
      copy->children_.push_back(std::move(ch));
    }
    return copy;
  }

  void Remap() {
    // Null stays null, and a target outside the copied tree is not in the map, so the reference
    // keeps pointing at the original.
    RefVisitor visit = [this](Object* o) -> Object* {
      if (!o) return o;
      auto it = map.find(o->GetInstanceID());
      return it == map.end() ? o : it->second;
    };
    for (const Copied& c : copied) VisitRefs(*c.info, c.component, visit);
  }

  static void ComputeActive(GameObject& g) {
    // Reads the parent's fresh value, so parents must be computed before children: under an
    // inactive parent, a child with activeSelf_ true still gets false.
    g.activeInHierarchy_ = g.activeSelf_ && (!g.parent_ || g.parent_->activeInHierarchy_);
    for (auto& ch : g.children_) ComputeActive(*ch);
  }

  static GameObject* Place(std::unique_ptr<GameObject> copy, Transform* parent) {
    GameObject* raw = copy.get();
    if (parent) {
      raw->parent_ = &parent->gameObject();
      parent->gameObject().children_.push_back(std::move(copy));
    } else {
      Engine::Current().buildTarget()->AddRoot(std::move(copy));
    }
    return raw;
  }

  static void Wake(GameObject& root) {
    ComputeActive(root);
    if (root.InLiveScene()) Engine::Current().WakeObject(root);
  }
};

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  CloneAccess access;
  // With no parent, the local pose alone would lose what the original's ancestors added. A child
  // at local x = 1 under an unrotated, unscaled parent at x = 10 is copied to a root at x = 11.
  // Scale stays the local one.
  const Vector3 worldPos = original.transform().position();
  const Quaternion worldRot = original.transform().rotation();
  auto copy = access.CloneTree(original);
  copy->SetName(original.name() + "(Clone)");
  access.Remap();
  GameObject* raw = CloneAccess::Place(std::move(copy), parent);
  if (!parent) raw->transform().SetPositionAndRotation(worldPos, worldRot);
  CloneAccess::Wake(*raw);
  return raw;
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  CloneAccess access;
  auto copy = access.CloneTree(original);
  copy->SetName(original.name() + "(Clone)");
  access.Remap();
  GameObject* raw = CloneAccess::Place(std::move(copy), parent);
  raw->transform().SetPositionAndRotation(position, rotation);
  CloneAccess::Wake(*raw);
  return raw;
}

namespace detail {
Component* CorrespondingComponent(const Component& original, GameObject& copy) {
  const auto& src = original.gameObject().components();
  for (std::size_t i = 0; i < src.size(); ++i)
    if (src[i].get() == &original) {
      // The copy skips unregistered components; match by type among the same index or later.
      const auto& dst = copy.components();
      const std::type_info& type = typeid(original);
      if (i < dst.size()) {
        const Component& same = *dst[i];
        if (typeid(same) == type) return dst[i].get();
      }
      // A skipped component shifts later ones down: with Transform, an unregistered X and A, A
      // moves from index 2 to 1, so the index test fails and this scan finds it by exact type.
      for (auto& c : dst) {
        const Component& candidate = *c;
        if (typeid(candidate) == type) return c.get();
      }
    }
  return nullptr;
}
}  // namespace detail

// A component stands for its game object; null or any other kind of object is ignored.
void DontDestroyOnLoad(Object* target) {
  if (!target) return;
  GameObject* go = dynamic_cast<GameObject*>(target);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(target)) go = &c->gameObject();
  if (!go) return;
  Engine::Current().MoveToPersistent(go);
}

}  // namespace engine
