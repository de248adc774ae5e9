#pragma once
// The material tables of the appearance loaders: which renderer slots show a profile key's look, and
// the material for each stored value.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

// One material slot of one renderer.
struct AllRenderers {
  engine::Ref<engine::Renderer> Renderer;
  int MaterialIndex = 0;
};

// A profile key (such as "hair" or "parent_eye") and the slots it paints: stored value v shows
// Materials[v].
struct PropertyToChange {
  std::vector<::AllRenderers> AllRenderers;
  std::string PropertyName;
  std::vector<engine::Ref<engine::Material>> Materials;
};

// Replaces one slot of the renderer's material list (copied out, changed, written back). A slot the
// renderer lacks is a scene fault: it is logged and the renderer keeps its look.
void SetMaterialSlot(engine::Renderer* renderer, int index, const engine::Ref<engine::Material>& material,
                     const char* who);
