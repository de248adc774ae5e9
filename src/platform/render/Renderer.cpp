/*
 * Replaces the first material slot and registers the renderer types for reflection.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Reflection.h"

namespace engine {

void Renderer::SetMaterial(Ref<Material> m) {
  // front() on an empty vector is undefined, so the first material is appended; other slots stay
  // untouched.
  if (_materials.empty())
    _materials.push_back(m);
  else
    _materials.front() = m;
}

ENGINE_COMPONENT(Renderer) { Field("_materials", &Renderer::_materials); }

ENGINE_COMPONENT(MeshRenderer) {
  Base<Renderer>();
  Field("_mesh", &MeshRenderer::_mesh);
}

}  // namespace engine
