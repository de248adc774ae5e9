// WebGame's play mode: pause, step a frame or a fixed step, the time scale and a restart of the scene;
// the inspector's selection and its edits through the reflection; the colliders drawn on demand.
#include "app/web/WebGame.h"

#include "app/web/Inspector.h"
#include "app/web/WebGameParts.h"
#include "common/SceneNames.h"
#include "flow/LevelSequence.h"

namespace web {
using nlohmann::json;

using namespace detail;

// Each command is checked here in full and a malformed one refused with 400. A valid one becomes a
// lambda for RunOnGame, and checks that need the running game (a playing scene, an object that
// exists) sit inside that lambda, answering 409 or 404. The lambdas capture copies, so they need
// nothing from body or from this call's locals.
CommandResult WebGame::PlayModeCommand(const std::string& type, const json& body) {
  if (type == "play") {
    std::string action;
    if (!ReadString(body, "action", action, 16) ||
        (action != "pause" && action != "resume" && action != "frame" && action != "fixed" && action != "restart"))
      return Refused(400, "a play command is pause, resume, frame, fixed or restart");
    // "frame" adds to a count, so three requests ask for three frames, while "fixed" sets a flag,
    // so repeats before it is taken still ask for one step. Both also pause a running game.
    // Resuming drops the frames still asked for.
    return RunOnGame([this, action](app::GameHost& host) {
      if (action == "pause")
        paused_ = true;
      else if (action == "resume")
        paused_ = false, stepsAsked_ = 0;
      else if (action == "frame")
        paused_ = true, ++stepsAsked_;
      else if (action == "fixed")
        paused_ = true, fixedStepAsked_ = true;
      else {
        // The scene loads at the end of a frame: a paused game runs that one frame.
        const int index = engine::SceneManager::GetBuildIndexByName(host.activeSceneName());
        if (index < 0) return Refused(409, "no scene is playing");
        // A restart from the boot scene loads the current level's scene, not boot again; any other
        // scene reloads itself.
        host.LoadScene(index == SceneNames::BOOT_INDEX ? LevelSequence::CurrentLevelScene() : index);
        if (paused_) ++stepsAsked_;
      }
      return CommandResult{};
    });
  }
  if (type == "time_scale") {
    double v = 0;
    // Both ends of the range are allowed. ReadNumber has already refused NaN and infinity, which
    // matters because a NaN would pass both comparisons.
    if (!ReadNumber(body, "value", v) || v < kMinTimeScale || v > kMaxTimeScale)
      return Refused(400, "the time scale is a number from 0.25 to 4");
    return RunOnGame([this, v](app::GameHost&) {
      timeScale_ = v;
      return CommandResult{};
    });
  }
  if (type == "colliders") {
    auto it = body.find("value");
    if (it == body.end() || !it->is_boolean()) return Refused(400, "colliders is true or false");
    const bool on = it->get<bool>();
    return RunOnGame([this, on](app::GameHost&) {
      showColliders_ = on;
      return CommandResult{};
    });
  }
  if (type == "select") {
    std::string id;
    auto it = body.find("id");
    // Only an explicit null clears the selection. A missing "id" falls through to ReadString and
    // is refused.
    if (it != body.end() && it->is_null()) {
      return RunOnGame([this](app::GameHost&) {
        selected_.clear();
        return CommandResult{};
      });
    }
    if (!ReadString(body, "id", id, 32)) return Refused(400, "a selection names the object (\"id\"), or null for none");
    return RunOnGame([this, id](app::GameHost&) {
      if (!FindObjectById(id)) return Refused(404, "no object '" + id + "' in the game");
      selected_ = id;
      return CommandResult{};
    });
  }
  if (type == "set") {
    std::string id, field;
    if (!ReadString(body, "id", id, 32)) return Refused(400, "a change names the object (\"id\")");
    if (!ReadString(body, "field", field, 128)) return Refused(400, "a change names the field (\"field\")");
    auto component = body.find("component");
    auto value = body.find("value");
    // Only the JSON type is checked here; whether the component exists on the object is left to
    // SetField, which answers for it.
    if (component == body.end() || (!component->is_string() && !component->is_number_integer()))
      return Refused(400, "a change names the component (\"component\": its index, or \"transform\")");
    if (value == body.end()) return Refused(400, "a change has a value (\"value\")");
    return RunOnGame([id, field, c = *component, v = *value](app::GameHost&) {
      engine::GameObject* go = FindObjectById(id);
      if (!go) return Refused(404, "no object '" + id + "' in the game");
      return SetField(*go, c, field, v);
    });
  }
  return Refused(400, "unknown command type '" + type + "'");
}

// Appends to a message that already has fields: each part starts with a comma, so the call belongs
// after the first field and before the closing brace. A part is sent only when its text differs
// from the cached one, and the cache is updated in the same expression.
void WebGame::PublishPlayMode(std::string& m) {
  const std::string play = Dump({{"paused", paused_},
                                 {"scale", timeScale_},
                                 {"colliders", showColliders_},
                                 {"selected", selected_.empty() ? json(nullptr) : json(selected_)}});
  if (play != playJson_) m += ",\"play\":" + (playJson_ = play);
  // The tree is built on one publish in kTreeEvery, so a change in it may reach the tabs some
  // frames late.
  if (publishes_++ % kTreeEvery == 0) {
    std::string tree = SceneTreeJson();
    if (tree != treeJson_) m += ",\"tree\":" + (treeJson_ = std::move(tree));
  }
  // A selected object that is gone shows as null in the inspector, while selected_ keeps its id.
  const engine::GameObject* go = selected_.empty() ? nullptr : FindObjectById(selected_);
  std::string inspect = go ? InspectJson(*go) : "null";
  if (inspect != inspectJson_) m += ",\"inspect\":" + (inspectJson_ = std::move(inspect));
  // Switching the colliders off changes the text to an empty list, which is sent once and so
  // clears the ones shown before.
  std::string colliders = showColliders_ ? CollidersJson() : "[]";
  if (colliders != collidersJson_) m += ",\"colliders\":" + (collidersJson_ = std::move(colliders));
}

// Uses the cached texts, not fresh ones: a tab starting from them stands where the others do, and
// the next changes fit it too.
std::string WebGame::PlayModeFull() const {
  return ",\"play\":" + playJson_ + ",\"tree\":" + treeJson_ + ",\"inspect\":" + inspectJson_ +
         ",\"colliders\":" + collidersJson_;
}

}  // namespace web
