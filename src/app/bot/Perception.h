#pragma once
// Perception: what a person sees on the phone's screen, and nothing more. The 3D world through the
// level camera (active objects, where they are, where they show on the 1080 x 1920 screen) and the UI
// (active widgets that are drawn: not faded out by their canvas groups, not scaled to nothing; their
// texts; whether a button would react to a tap). No private state of the game, no game code.
//
// The view is a snapshot of the objects taken on first use after Refresh(); what it hands out is
// valid until the next frame runs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace bot {

// An active object of the 3D world.
struct SeenObject {
  engine::GameObject* object = nullptr;
  engine::Vector3 world{0, 0, 0};
  // Screen pixels (origin bottom left) and depth in front of the camera; onScreen when it is in
  // front of the camera and inside the screen.
  engine::Vector3 screen{0, 0, 0};
  bool onScreen = false;
  const std::string& name() const { return object->name(); }
};

// A UI element that is drawn.
struct SeenWidget {
  engine::GameObject* object = nullptr;
  engine::Button* button = nullptr;  // when the element is a button
  bool tappable = false;             // a button that reacts to a tap now, not covered by another element
  const std::string& name() const { return object->name(); }
};

class Perception {
 public:
  // A widget counts as drawn from this opacity on (a button fading in is tapped once a person sees it).
  static constexpr float kVisibleAlpha = 0.5f;
  static constexpr float kVisibleScale = 0.2f;

  // Forgets the snapshot; the next question looks again.
  void Refresh() { taken_ = false; }

  // --- the world ---
  engine::Camera* camera() const;
  // The screen point of a world point, or none when there is no camera or the point is behind it.
  std::optional<engine::Vector2> WorldToScreen(const engine::Vector3& world) const;
  // The first active world object of that name (hierarchy order), seen through the camera.
  std::optional<SeenObject> FindObject(std::string_view name) const;
  // Every active world object whose name starts with `prefix`, in hierarchy order.
  std::vector<SeenObject> FindObjects(std::string_view prefix) const;

  // --- the UI ---
  // Names may say where: "RateUsPopup/Close" is a "Close" below a drawn "RateUsPopup" (any depth).
  // A drawn UI element by name (the first in hierarchy order).
  std::optional<SeenWidget> FindWidget(std::string_view name) const;
  bool IsShown(std::string_view name) const { return FindWidget(name).has_value(); }
  // A drawn button by name that reacts to a tap now; null otherwise.
  engine::Button* FindButton(std::string_view name) const;
  // Every drawn button (tappable or not), in hierarchy order.
  std::vector<SeenWidget> Buttons() const;
  // The text a drawn element shows: its own label or the first drawn label below it ("" if none).
  std::string TextOf(std::string_view name) const;
  // The texts of every drawn label, in hierarchy order.
  std::vector<std::string> Texts() const;
  // "a, b (not tappable), c": the drawn buttons, for messages about a button that is not there.
  std::string DescribeButtons() const;

  // Whether a UI element is drawn now (active, opaque enough through its canvas groups, not scaled
  // to nothing).
  static bool IsDrawn(const engine::GameObject& go);

 private:
  // A name as asked: "Leaf" or "Within/Leaf" (a leaf below a drawn ancestor "Within").
  struct Query {
    explicit Query(std::string_view name);
    bool Matches(const engine::GameObject& go) const;
    bool Within(const engine::GameObject& go) const;  // below a drawn `within` (or no `within`)
    std::string_view leaf;
    std::string_view within;
  };
  static bool IsUi(const engine::GameObject& go);
  // A button reacts to a person's tap when it would react to a click and the topmost element under
  // its centre is the button or a part of it (not a popup, a panel or an image drawn over it).
  bool Tappable(engine::GameObject& go, engine::Button& button) const;
  void Take() const;
  // Calls fn(object) for each active object of that name, in hierarchy order, until fn returns true.
  template <class F>
  void ForEachNamed(std::string_view name, F&& fn) const;
  SeenObject See(engine::GameObject& go) const;

  mutable bool taken_ = false;
  mutable std::vector<engine::GameObject*> entries_;  // every active object, in hierarchy order
  mutable engine::Camera* camera_ = nullptr;
  mutable std::vector<std::uint32_t> slots_;  // the name table: entry index + 1, 0 for free
  mutable std::vector<std::pair<const engine::GameObject*, bool>> reachable_;  // buttons looked at this look
};

}  // namespace bot
