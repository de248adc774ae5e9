#pragma once
// Renderer: draws its object with a list of material slots. The viewer reads the slots; the game swaps
// them (copy the list out, replace an entry, write it back). Visibility is the component's enabled flag.
//
// Materials are shared assets: material() is the same asset as sharedMaterial() (no per-renderer
// copy is made), so changing a material's colour changes every renderer that uses it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  // Configuration (scene data).
  std::vector<Ref<Material>> _materials;

  // A copy of the slots, as the engine hands them out.
  std::vector<Ref<Material>> materials() const { return _materials; }
  void SetMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }
  std::vector<Ref<Material>> sharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }

  // Slot 0; empty when there are no slots.
  Ref<Material> material() const { return _materials.empty() ? Ref<Material>() : _materials.front(); }
  // Replaces slot 0, adding it when the list is empty.
  void SetMaterial(Ref<Material> m);
  Ref<Material> sharedMaterial() const { return material(); }
  void SetSharedMaterial(Ref<Material> m) { SetMaterial(m); }

  int materialCount() const { return static_cast<int>(_materials.size()); }
};

class MeshRenderer : public Renderer {
 public:
  // Configuration: the mesh a viewer draws (a model path or a primitive name); informative only.
  std::string _mesh;
};

}  // namespace engine
