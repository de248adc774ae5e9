/*
 * Puts a material into one slot of a renderer and registers the records of the appearance tables
 * with reflection.
 */
#include "common/PropertyToChange.h"

#include "platform/core/Core.h"
#include "platform/core/Reflection.h"

void SetMaterialSlot(engine::Renderer* renderer, int index, const engine::Ref<engine::Material>& material,
                     const char* who) {
  // A null renderer is skipped silently, while a bad index is logged with `who` as the caller's
  // name.
  if (!renderer) return;
  std::vector<engine::Ref<engine::Material>> slots = renderer->materials();
  // With two slots, 0 and 1 pass; -1 and 2 are logged.
  if (index < 0 || index >= static_cast<int>(slots.size())) {
    engine::Debug::LogWarning(std::string(who) + ": '" + renderer->gameObject().name() + "' has no material slot " +
                              std::to_string(index));
    return;
  }
  slots[static_cast<std::size_t>(index)] = material;
  renderer->SetMaterials(std::move(slots));
}

ENGINE_RECORD(AllRenderers) {
  Field("Renderer", &AllRenderers::Renderer);
  Field("MaterialIndex", &AllRenderers::MaterialIndex);
}

ENGINE_RECORD(PropertyToChange) {
  Field("AllRenderers", &PropertyToChange::AllRenderers);
  Field("PropertyName", &PropertyToChange::PropertyName);
  Field("Materials", &PropertyToChange::Materials);
}
