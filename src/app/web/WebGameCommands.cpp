// WebGame's command parser: a tab's command checked on the server's thread, then carried out on the
// game thread.
#include "app/web/WebGame.h"

#include "app/web/WebGameParts.h"
#include "common/ActivityManager.h"
#include "common/SceneNames.h"
#include "flow/LevelSequence.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace web {
using nlohmann::json;

using namespace detail;

namespace {

// A jump to a scene plays it as a player level: by default a level slot's scene as that slot's level of
// the save's round, so that its title, HUD and rewards are the slot's own. The two openings set the
// first-play flag that picks them.
void PlayAs(int buildIndex, std::optional<int> level) {
  using namespace SceneNames;
  // Only the two openings touch this flag; a jump to any other scene leaves it as the save has it.
  if (buildIndex == FIRST_ROUND_OPENING_INDEX) engine::PlayerPrefs::SetInt(ActivityManager::FIRST_PLAY_KEY, 1);
  if (buildIndex == LATER_ROUND_OPENING_INDEX) engine::PlayerPrefs::SetInt(ActivityManager::FIRST_PLAY_KEY, 0);
  // The test is whether a level was given, not whether it is nonzero: an asked-for 0 is stored as
  // 0, and only an absent level falls back to the scene's default.
  engine::PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, level ? *level : DefaultLevel(buildIndex));
}

}  // namespace

// Refusals tell the page what went wrong: 400 for a malformed command, 404 for a tab, element or
// scene that isn't there, 409 when the current state forbids it. Branches that go through
// RunOnGame block the caller until the game thread answers, or get 503 after five seconds.
CommandResult WebGame::Command(const json& body) {
  if (!body.is_object()) return Refused(400, "a command is a JSON object");
  std::string tab, type;
  if (!ReadString(body, "tab", tab, 32)) return Refused(400, "a command names its tab (\"tab\")");
  if (!ReadString(body, "type", type, 32)) return Refused(400, "a command names its type (\"type\")");
  {
    // The lock must end with this block: RunOnGame takes the same mutex, which is not recursive,
    // so holding it further down would deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tabs_.count(tab)) return Refused(404, "no tab '" + tab + "' is connected");
    // Handled before the controller check below, since a watching tab has to be able to ask for
    // control. Asking again while holding it changes nothing and still answers 200.
    if (type == "control") {
      if (controller_ != tab) {
        controller_ = tab;
        HandOverControl();
      }
      return {};
    }
    if (controller_ != tab) return Refused(409, "another tab controls the game; take control first");
  }

  if (type == "pointer") return PointerCommand(body);
  if (type == "tap" || type == "type") {
    std::string id, text;
    if (!ReadString(body, "id", id, 32)) return Refused(400, "a tap names the element (\"id\")");
    if (type == "type" && !ReadString(body, "text", text, kMaxTextInput))
      return Refused(400, "a typed text is a string of at most " + std::to_string(kMaxTextInput) + " bytes");
    // Captured by value because the action can outlive this call: after RunOnGame's timeout it
    // stays queued and may still run.
    return RunOnGame([id, text, type](app::GameHost& host) -> CommandResult {
      // The id is resolved here, between frames, because the object may have gone since the page
      // drew it.
      engine::GameObject* go = FindObjectById(id);
      if (!go || !go->activeInHierarchy()) return Refused(404, "no element '" + id + "' on the screen");
      if (type == "type") {
        auto* field = go->GetComponent<engine::InputField>();
        if (!field) return Refused(404, "element '" + id + "' is not a text field");
        return host.Type(*field, text) ? CommandResult{} : Refused(409, "the text field takes no input now");
      }
      // An object with both components is clicked as a button.
      if (auto* b = go->GetComponent<engine::Button>())
        return host.Click(*b) ? CommandResult{} : Refused(409, "the button takes no tap now");
      if (auto* t = go->GetComponent<engine::Toggle>())
        return host.Click(*t) ? CommandResult{} : Refused(409, "the toggle takes no tap now");
      return Refused(404, "element '" + id + "' is not a button or a toggle");
    });
  }
  if (type == "scene") {
    std::string name;
    if (!ReadString(body, "name", name, 128)) return Refused(400, "a scene jump names the scene (\"name\")");
    std::optional<int> level;
    // A null level counts as absent.
    if (auto it = body.find("level"); it != body.end() && !it->is_null()) {
      // The range is checked at 64 bits before narrowing to int; 4294967297 cast first would
      // typically pass as 1. A fraction such as 2.5 is refused too.
      if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > kMaxLevel)
        return Refused(400, "the level to play a scene as is a whole number from 0 to " + std::to_string(kMaxLevel));
      level = it->get<int>();
    }
    return RunOnGame([name, level](app::GameHost& host) {
      // The name is resolved before PlayAs writes, so an unknown scene leaves the preferences
      // untouched.
      const int index = engine::SceneManager::GetBuildIndexByName(name);
      if (index < 0) return Refused(404, "the build list has no scene '" + name + "'");
      PlayAs(index, level);
      // The boot scene's objects live on from the first boot: a second one would stay where it is.
      host.LoadScene(index == SceneNames::BOOT_INDEX ? LevelSequence::CurrentLevelScene() : index);
      return CommandResult{};
    });
  }
  if (type == "fill_rate") {
    double v = 0;
    if (!ReadNumber(body, "value", v) || v < 0 || v > 1) return Refused(400, "the fill rate is a number from 0 to 1");
    return RunOnGame([v](app::GameHost& host) {
      host.SetFillRate(v);
      return CommandResult{};
    });
  }
  if (type == "online") {
    auto it = body.find("value");
    // Only a JSON boolean will do; 1 or "true" gets 400.
    if (it == body.end() || !it->is_boolean()) return Refused(400, "online is true or false");
    const bool online = it->get<bool>();
    return RunOnGame([online](app::GameHost& host) {
      host.SetOnline(online);
      return CommandResult{};
    });
  }
  if (type == "ad") {
    std::string action;
    if (!ReadString(body, "action", action, 8) || (action != "watch" && action != "close"))
      return Refused(400, "an ad command is watch or close");
    return RunOnGame([action](app::GameHost& host) {
      return host.FinishAd(action == "watch") ? CommandResult{} : Refused(409, "no ad is playing");
    });
  }
  // Types not matched above end up here, with the tab already known to hold control.
  return PlayModeCommand(type, body);
}

}  // namespace web
