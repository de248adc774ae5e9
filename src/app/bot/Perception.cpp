#include "app/bot/Perception.h"

#include <cmath>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bot {
using engine::GameObject;

namespace {

void Collect(GameObject& go, std::vector<GameObject*>& out) {
  if (!go.activeInHierarchy()) return;
  out.push_back(&go);
  for (auto& child : go.children()) Collect(*child, out);
}

const engine::Text* DrawnLabel(const GameObject& go) {
  if (auto* t = go.GetComponent<engine::Text>(); t && t->enabled()) return t;
  for (auto& child : go.children()) {
    if (!child->activeInHierarchy() || !Perception::IsDrawn(*child)) continue;
    if (const engine::Text* t = DrawnLabel(*child)) return t;
  }
  return nullptr;
}

}  // namespace

bool Perception::IsDrawn(const GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  if (engine::CanvasGroup::EffectiveAlpha(go) < kVisibleAlpha) return false;
  const engine::Vector3 scale = go.transform().lossyScale();
  return std::fabs(scale.x) >= kVisibleScale && std::fabs(scale.y) >= kVisibleScale;
}

void Perception::Take() const {
  if (taken_) return;
  taken_ = true;
  entries_.clear();
  std::vector<GameObject*> objects;
  for (GameObject* root : engine::detail::LoadedRoots()) Collect(*root, objects);
  entries_.reserve(objects.size());
  for (GameObject* go : objects) entries_.push_back({go, go->GetComponent<engine::RectTransform>() != nullptr});
}

engine::Camera* Perception::camera() const { return engine::Camera::main(); }

std::optional<engine::Vector2> Perception::WorldToScreen(const engine::Vector3& world) const {
  engine::Camera* cam = camera();
  if (!cam) return std::nullopt;
  const engine::Vector3 p = cam->WorldToScreenPoint(world);
  if (p.z <= 0.f) return std::nullopt;
  return engine::Vector2{p.x, p.y};
}

SeenObject Perception::See(GameObject& go) const {
  SeenObject seen;
  seen.object = &go;
  seen.world = go.transform().position();
  if (engine::Camera* cam = camera()) {
    seen.screen = cam->WorldToScreenPoint(seen.world);
    seen.onScreen = seen.screen.z > 0.f && seen.screen.x >= 0.f && seen.screen.y >= 0.f &&
                    seen.screen.x <= static_cast<float>(cam->pixelWidth()) &&
                    seen.screen.y <= static_cast<float>(cam->pixelHeight());
  }
  return seen;
}

std::optional<SeenObject> Perception::FindObject(std::string_view name) const {
  Take();
  for (const Entry& e : entries_)
    if (!e.ui && e.object->name() == name) return See(*e.object);
  return std::nullopt;
}

std::vector<SeenObject> Perception::FindObjects(std::string_view prefix) const {
  Take();
  std::vector<SeenObject> out;
  for (const Entry& e : entries_)
    if (!e.ui && std::string_view(e.object->name()).starts_with(prefix)) out.push_back(See(*e.object));
  return out;
}

bool Perception::Matches(const GameObject& go, std::string_view name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return go.name() == name;
  if (go.name() != name.substr(slash + 1)) return false;
  // "Window/Button": the window is any drawn ancestor of that name.
  const std::string_view within = name.substr(0, slash);
  for (const GameObject* up = go.parentObject(); up; up = up->parentObject())
    if (Matches(*up, within)) return IsDrawn(*up);
  return false;
}

std::optional<SeenWidget> Perception::FindWidget(std::string_view name) const {
  Take();
  for (const Entry& e : entries_) {
    if (!e.ui || !Matches(*e.object, name) || !IsDrawn(*e.object)) continue;
    SeenWidget w;
    w.object = e.object;
    w.button = e.object->GetComponent<engine::Button>();
    w.tappable = w.button && w.button->CanBeTapped();
    return w;
  }
  return std::nullopt;
}

engine::Button* Perception::FindButton(std::string_view name) const {
  Take();
  // Another drawn element of the same name must not hide the button.
  for (const Entry& e : entries_) {
    if (!e.ui || !Matches(*e.object, name)) continue;
    auto* button = e.object->GetComponent<engine::Button>();
    if (button && button->CanBeTapped() && IsDrawn(*e.object)) return button;
  }
  return nullptr;
}

std::vector<SeenWidget> Perception::Buttons() const {
  Take();
  std::vector<SeenWidget> out;
  for (const Entry& e : entries_) {
    if (!e.ui) continue;
    auto* button = e.object->GetComponent<engine::Button>();
    if (!button || !IsDrawn(*e.object)) continue;
    out.push_back({e.object, button, button->CanBeTapped()});
  }
  return out;
}

std::string Perception::TextOf(std::string_view name) const {
  const auto w = FindWidget(name);
  if (!w) return {};
  const engine::Text* label = DrawnLabel(*w->object);
  return label ? label->text() : std::string();
}

std::vector<std::string> Perception::Texts() const {
  Take();
  std::vector<std::string> out;
  for (const Entry& e : entries_) {
    if (!e.ui) continue;
    auto* t = e.object->GetComponent<engine::Text>();
    if (t && t->enabled() && IsDrawn(*e.object)) out.push_back(t->text());
  }
  return out;
}

std::string Perception::DescribeButtons() const {
  std::string out;
  for (const SeenWidget& w : Buttons()) {
    if (!out.empty()) out += ", ";
    out += w.name();
    if (!w.tappable) out += " (not tappable)";
  }
  return out.empty() ? "none" : out;
}

}  // namespace bot
