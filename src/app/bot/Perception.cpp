/*
 * Answers questions about the screen from one snapshot of the active objects. The first question
 * takes it, and later ones share its list, name table, camera and reachability answers while
 * taken_ stays set. Exact names go through the table; prefixes and listings walk the whole list.
 * Which objects are active is fixed by the snapshot, but whether they are drawn and where they
 * stand is read at each question. The list holds plain pointers, so a snapshot must not be used
 * once its objects are destroyed.
 */
#include "app/bot/Perception.h"

#include <cmath>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRaycast.h"

namespace bot {
using engine::GameObject;

namespace {

// Parents come before their children, depth first, and this order decides which of several objects
// with one name is found first. An inactive object leaves out everything below it.
void Collect(GameObject& go, std::vector<GameObject*>& out) {
  // Names are compared before anything is looked up on an object: most questions are by name.
  if (!go.activeInHierarchy()) return;
  out.push_back(&go);
  for (auto& child : go.children()) Collect(*child, out);
}

// The object's own enabled text wins, then the first one found below it, depth first. Whether the
// object itself is drawn is left to the caller; TextOf has that from FindWidget.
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
  // The sign is dropped, so an element mirrored with a scale of -1 still counts as drawn. Depth
  // scale plays no part.
  return std::fabs(scale.x) >= kVisibleScale && std::fabs(scale.y) >= kVisibleScale;
}

void Perception::Take() const {
  if (taken_) return;
  taken_ = true;
  entries_.clear();
  reachable_.clear();
  for (GameObject* root : engine::detail::LoadedRoots()) Collect(*root, entries_);
  camera_ = engine::Camera::main();  // looked up once a look: it is a search of the whole scene

  // An open-addressing table of the names (kept between looks, so a steady look allocates nothing):
  // a question by name touches only the objects of that name. Objects of one name follow each
  // other along their probe chain in hierarchy order. Each object keeps its name's hash, so a look
  // hashes nothing; a question hashes its own name once.
  std::size_t size = 16;
  while (size < entries_.size() * 2) size *= 2;
  // The size is a power of two, so the mask can stand in for a modulo, and at least twice the
  // number of objects, so an empty slot is there to end each probe. Ten objects give 32 slots.
  slots_.assign(size, 0);
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t at = entries_[i]->nameHash() & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    // Stored one higher than the index, because 0 marks an empty slot.
    slots_[at] = static_cast<std::uint32_t>(i + 1);
  }
}

// Calls fn on the objects of that name in hierarchy order until it returns true.
template <class F>
void Perception::ForEachNamed(std::string_view name, F&& fn) const {
  Take();
  const std::size_t mask = slots_.size() - 1;
  // This hash has to agree with nameHash(), or the probe would start at the wrong slot and miss
  // the object.
  for (std::size_t at = std::hash<std::string_view>{}(name)&mask; slots_[at] != 0; at = (at + 1) & mask) {
    GameObject* go = entries_[slots_[at] - 1];
    // The names are still compared, since different names can share a probe chain.
    if (go->name() == name && fn(*go)) return;
  }
}

bool Perception::IsUi(const GameObject& go) { return go.GetComponent<engine::RectTransform>() != nullptr; }

// A button is reachable when the top element at the centre of its rectangle is the button's object
// or something below it, such as its label. Only the centre is tried. The answer is kept for the
// rest of the look, while CanBeTapped is asked each time.
bool Perception::Tappable(GameObject& go, engine::Button& button) const {
  if (!button.CanBeTapped()) return false;
  Take();
  for (const auto& [seen, reachable] : reachable_)
    if (seen == &go) return reachable;
  bool reachable = false;
  if (const auto* rt = go.GetComponent<engine::RectTransform>()) {
    const engine::RectTransform::ScreenRect r = rt->GetScreenRect();
    // Corners at (100, 200) and (300, 260) are tested at (200, 230).
    const GameObject* top = engine::UiRaycast::ElementAt((r.min + r.max) * 0.5f);
    for (const GameObject* up = top; up && !reachable; up = up->parentObject()) reachable = up == &go;
  }
  reachable_.emplace_back(&go, reachable);
  return reachable;
}

engine::Camera* Perception::camera() const {
  Take();
  return camera_;
}

std::optional<engine::Vector2> Perception::WorldToScreen(const engine::Vector3& world) const {
  engine::Camera* cam = camera();
  if (!cam) return std::nullopt;
  const engine::Vector3 p = cam->WorldToScreenPoint(world);
  // z is the depth in front of the camera; at zero or less the point has no place on the screen.
  if (p.z <= 0.f) return std::nullopt;
  return engine::Vector2{p.x, p.y};
}

// Without a camera only the object and its world position are filled in. The screen's edges count
// as on screen.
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
  std::optional<SeenObject> out;
  ForEachNamed(name, [&](GameObject& go) {
    // A UI element of the same name is passed over, and the search goes on to the next object.
    if (IsUi(go)) return false;
    out = See(go);
    return true;
  });
  return out;
}

std::vector<SeenObject> Perception::FindObjects(std::string_view prefix) const {
  Take();
  std::vector<SeenObject> out;
  for (GameObject* go : entries_)
    if (std::string_view(go->name()).starts_with(prefix) && !IsUi(*go)) out.push_back(See(*go));
  return out;
}

// Splits at the last slash: "A/B/C" looks for C within "A/B", which Within splits again.
Perception::Query::Query(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  leaf = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (slash != std::string_view::npos) within = name.substr(0, slash);
}

bool Perception::Query::Matches(const GameObject& go) const {
  if (go.name() != leaf) return false;
  return Within(go);
}

bool Perception::Query::Within(const GameObject& go) const {
  if (within.empty()) return true;
  // "Window/Button": the window is any drawn ancestor of that name.
  const Query outer(within);
  // Levels in between may be skipped, but the nearest ancestor that matches decides; the walk does
  // not go on past it.
  for (const GameObject* up = go.parentObject(); up; up = up->parentObject())
    if (outer.Matches(*up)) return IsDrawn(*up);
  return false;
}

// Takes the first drawn UI element of the name, button or not; one without a button is never
// tappable.
std::optional<SeenWidget> Perception::FindWidget(std::string_view name) const {
  const Query query(name);
  std::optional<SeenWidget> out;
  ForEachNamed(query.leaf, [&](GameObject& go) {
    if (!query.Within(go) || !IsUi(go) || !IsDrawn(go)) return false;
    SeenWidget w;
    w.object = &go;
    w.button = go.GetComponent<engine::Button>();
    w.tappable = w.button && Tappable(go, *w.button);
    out = w;
    return true;
  });
  return out;
}

engine::Button* Perception::FindButton(std::string_view name) const {
  // Another drawn element of the same name must not hide the button.
  const Query query(name);
  engine::Button* out = nullptr;
  ForEachNamed(query.leaf, [&](GameObject& go) {
    auto* button = go.GetComponent<engine::Button>();
    // Tappable comes last because it may need a raycast.
    if (!button || !query.Within(go) || !IsDrawn(go) || !Tappable(go, *button)) return false;
    out = button;
    return true;
  });
  return out;
}

// Buttons that cannot be tapped are listed too, which lets DescribeButtons mark them.
std::vector<SeenWidget> Perception::Buttons() const {
  Take();
  std::vector<SeenWidget> out;
  for (GameObject* go : entries_) {
    auto* button = go->GetComponent<engine::Button>();
    if (!button || !IsDrawn(*go)) continue;
    out.push_back({go, button, Tappable(*go, *button)});
  }
  return out;
}

// Empty when there is no such widget or no label, and also when the label's text is empty.
std::string Perception::TextOf(std::string_view name) const {
  const auto w = FindWidget(name);
  if (!w) return {};
  const engine::Text* label = DrawnLabel(*w->object);
  return label ? label->text() : std::string();
}

std::vector<std::string> Perception::Texts() const {
  Take();
  std::vector<std::string> out;
  for (GameObject* go : entries_) {
    auto* t = go->GetComponent<engine::Text>();
    if (t && t->enabled() && IsDrawn(*go)) out.push_back(t->text());
  }
  return out;
}

// Reads like "Play, Shop (not tappable)"; the bot puts it in its failure message when an expected
// button did not come.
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
