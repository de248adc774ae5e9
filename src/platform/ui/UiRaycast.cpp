/*
 * Finds the topmost UI element under a screen point by walking the loaded object trees and letting
 * later hits replace earlier ones. TakesThePointer judges an object by its enabled components, and
 * Visit adds the canvas group and rectangle tests. PressBeganOverElement runs this search on the
 * press position and keeps the answer with the pointer input.
 */
#include "platform/ui/UiRaycast.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

bool TakesThePointer(const GameObject& g) {
  for (const auto& c : g.components()) {
    if (!c->enabled()) continue;
    if (auto* image = ComponentCast<const Image>(c.get()); image && image->raycastTarget()) return true;
    if (auto* text = ComponentCast<const Text>(c.get()); text && text->_raycastTarget) return true;
    if (ComponentCast<const Selectable>(c.get())) return true;
  }
  return false;
}

// Depth first in drawing order; the last hit wins, as it is drawn on top.
void Visit(GameObject& g, Vector2 p, GameObject*& hit) {
  // An inactive object ends the walk for its whole subtree, while one that fails the tests below
  // is merely no hit itself and its children are still visited.
  if (!g.activeInHierarchy()) return;
  if (const RectTransform* rt = g.GetComponent<RectTransform>())
    if (TakesThePointer(g) && CanvasGroup::AllowsRaycasts(g)) {
      const RectTransform::ScreenRect r = rt->GetScreenRect();
      if (!r.empty() && r.Contains(p)) hit = &g;
    }
  for (const auto& child : g.children()) Visit(*child, p, hit);
}

}  // namespace

GameObject* UiRaycast::ElementAt(Vector2 screenPoint) {
  GameObject* hit = nullptr;
  for (GameObject* root : detail::LoadedRoots()) Visit(*root, screenPoint, hit);
  return hit;
}

bool UiRaycast::PressBeganOverElement() {
  Engine* e = Engine::TryCurrent();
  if (!e) return false;
  const PointerInput& pointer = e->pointer();
  if (pointer.pressFrame < 0) return false;
  // Negative means undecided. Once set to 0 or 1 the answer stays, even if the UI under the
  // pointer changes, until pressOverUi is made negative again.
  if (pointer.pressOverUi < 0) pointer.pressOverUi = IsOverElement(pointer.pressPosition) ? 1 : 0;
  return pointer.pressOverUi == 1;
}

}  // namespace engine
