#pragma once
// SceneView: what the browser player draws, taken from the running scene after a frame. Every world
// object with a Shape (its primitive, size, colour and world pose) and every UI element that is drawn
// (its screen rectangle, picture, label and widget state) becomes one item, a small JSON object
// keyed by an id that stays the same for the object's whole life. Between two views only the items
// that changed travel: Diff() lists the new or changed items and the ids that went away.
//
// Coordinates stay the engine's (left-handed, y up; screen pixels from the bottom left): the page
// converts, so that the stream reads like the scene file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace web {

// "slot.generation": unique over the process's life, unlike a bare slot that a new object reuses.
std::string ObjectId(const engine::GameObject& go);
// The live object of an id, or null when it is malformed or that object is gone.
engine::GameObject* FindObjectById(const std::string& id);

struct SceneView {
  // id -> the item as JSON text; std::map keeps hierarchy order out of it, so "o" (draw order)
  // is a field of the item.
  std::map<std::string, std::string> items;
  // The main camera as JSON text ("null" when the scene has none).
  std::string camera = "null";

  // Takes the view of every loaded scene.
  static SceneView Capture();
};

struct SceneDiff {
  std::vector<const std::string*> set;  // new or changed items (pointers into the newer view)
  std::vector<std::string> gone;        // ids no longer there
  bool empty() const { return set.empty() && gone.empty(); }
};

SceneDiff Diff(const SceneView& before, const SceneView& after);

}  // namespace web
