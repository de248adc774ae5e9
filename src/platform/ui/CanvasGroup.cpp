#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace engine {
namespace {
// Visits the enabled groups from `go` upwards until one ignores its parents; stops when fn is false.
// Walks the components in place: the UI asks this for every element of every frame.
template <class F>
void ForEachGroup(const GameObject& go, F&& fn) {
  for (const GameObject* g = &go; g; g = g->parentObject()) {
    bool stop = false;
    for (const auto& c : g->components()) {
      const CanvasGroup* group = ComponentCast<CanvasGroup>(c.get());
      if (!group || !group->enabled()) continue;
      if (!fn(*group)) return;
      stop = stop || group->ignoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
  float a = 1.f;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    // Alphas of 0.5 and 0.5 give 0.25; with no group the result stays 1.
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
  bool ok = true;
  // Assigns and returns at once: the first false is kept in ok and ends the walk.
  ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable(); });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts(); });
  return ok;
}

ENGINE_COMPONENT(CanvasGroup) {
  Field("_alpha", &CanvasGroup::_alpha);
  Field("_interactable", &CanvasGroup::_interactable);
  Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts);
  Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

}  // namespace engine
