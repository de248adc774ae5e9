#include "app/web/WebGame.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ActivityManager.h"
#include "common/SceneNames.h"
#include "flow/LevelSequence.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace web {
using nlohmann::json;

namespace {

// The boot scene sets up the run (ad manager, SDK, offline watch) and routes within its first
// frames; a scene asked for at start is loaded after that.
constexpr int kBootFrames = 10;
// A screen point from the page: the screen is 1080 x 1920; a drag may leave it a little.
constexpr float kPointerSlack = 2000.f;

std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string Event(const char* name, const std::string& data) {
  return std::string("event: ") + name + "\ndata: " + data + "\n\n";
}

std::string PrefsJson() {
  engine::PrefsStore* store = engine::PlayerPrefs::Store();
  if (!store) return "[]";
  json out = json::array();
  for (const auto& e : store->Entries()) {
    switch (e.type) {
      case engine::PrefType::Int: out.push_back({{"key", e.key}, {"type", "int"}, {"value", e.intValue}}); break;
      case engine::PrefType::Float:
        out.push_back({{"key", e.key}, {"type", "float"}, {"value", std::isfinite(e.floatValue) ? json(e.floatValue) : json(nullptr)}});
        break;
      case engine::PrefType::String: out.push_back({{"key", e.key}, {"type", "string"}, {"value", e.stringValue}}); break;
    }
  }
  return Dump(out);
}

const char* FormatName(engine::AdFormat f) {
  switch (f) {
    case engine::AdFormat::Interstitial: return "interstitial";
    case engine::AdFormat::Rewarded: return "rewarded";
    case engine::AdFormat::Banner: return "banner";
  }
  return "ad";
}

engine::Vector2 ToScreen(engine::Vector3 p) { return {p.x, p.y}; }

CommandResult Refused(int status, std::string message) { return {status, std::move(message)}; }

// A jump to a level slot's scene plays it as that slot's level of the save's round, so that its
// title, HUD and rewards are the slot's own.
void PlayAsItsLevel(int buildIndex) {
  using namespace SceneNames;
  int level = engine::PlayerPrefs::GetInt(ActivityManager::LEVEL_KEY, 0);
  const int round = level / SLOTS_PER_ROUND * SLOTS_PER_ROUND;
  if (buildIndex == FIRST_ROUND_OPENING_INDEX) {
    level = round;  // the life's progress stays; the first-play flag picks this opening
    engine::PlayerPrefs::SetInt(ActivityManager::FIRST_PLAY_KEY, 1);
  } else if (buildIndex == LATER_ROUND_OPENING_INDEX) {
    level = std::max(round, SLOTS_PER_ROUND);
    engine::PlayerPrefs::SetInt(ActivityManager::FIRST_PLAY_KEY, 0);
  } else if (buildIndex > FIRST_SLOT_INDEX && buildIndex < FIRST_SLOT_INDEX + SLOTS_PER_ROUND) {
    level = round + buildIndex - FIRST_SLOT_INDEX;
  } else {
    return;  // boot, the age screen, the bonus levels and the family keep the save's level
  }
  engine::PlayerPrefs::SetInt(ActivityManager::LEVEL_KEY, level);
}

bool ReadNumber(const json& body, const char* key, double& out) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

bool ReadString(const json& body, const char* key, std::string& out, std::size_t maxBytes) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return out.size() <= maxBytes;
}

// The page's looks and hints (content/web/): a file that is missing leaves the page to its plain
// drawing; one that is not a JSON object stops the start, naming the file.
std::string PageFile(const std::string& contentRoot, const char* name) {
  const std::filesystem::path file = std::filesystem::path(contentRoot) / "web" / name;
  std::ifstream in(file, std::ios::binary);
  if (!in) return "{}";
  std::ostringstream text;
  text << in.rdbuf();
  json j;
  try {
    j = json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    throw app::HostError(file.string() + ": " + e.what());
  }
  if (!j.is_object()) throw app::HostError(file.string() + ": not a JSON object");
  return Dump(j);
}

}  // namespace

WebGame::WebGame(WebGameOptions options) : options_(std::move(options)) {
  looksJson_ = PageFile(options_.host.contentRoot, "looks.json");
  hintsJson_ = PageFile(options_.host.contentRoot, "hints.json");
  host_ = std::make_unique<app::GameHost>(options_.host);
  host_->SetRecorder(options_.recorder);
  // A person decides every full-screen ad: it stays on the page until watched or closed there.
  host_->SetAdPolicy(
      [](const engine::AdView&) {
        engine::AdViewDecision d;
        d.outcome = engine::AdViewOutcome::Hold;
        return d;
      },
      "hold");
  json scenes = json::array();
  for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
    if (const engine::BuildEntry* e = engine::SceneManager::GetBuildEntry(i)) scenes.push_back({{"index", i}, {"name", e->name}});
  scenesJson_ = Dump(scenes);
  if (!options_.startScene.empty() && engine::SceneManager::GetBuildIndexByName(options_.startScene) < 0)
    throw app::HostError("the build list has no scene '" + options_.startScene + "'");
  host_->LoadScene(SceneNames::BOOT_INDEX);
}

WebGame::~WebGame() {
  Stop();
  try {
    host_->Save();
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  }
}

void WebGame::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Loop(); });
}

void WebGame::Stop() {
  stopping_ = true;
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  // Commands that were waiting get their answer.
  std::lock_guard<std::mutex> lock(mutex_);
  for (Pending& p : commands_) p.done->set_value(Refused(503, "the game has stopped"));
  commands_.clear();
}

void WebGame::Loop() {
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  while (!stopping_) {
    RunCommands();
    if (!broken_) {
      ApplyPointer();
      try {
        host_->Tick();
        if (!startSceneAsked_ && host_->frame() >= kBootFrames) {
          startSceneAsked_ = true;
          if (!options_.startScene.empty()) host_->LoadScene(options_.startScene);
        }
      } catch (const std::exception& e) {
        // The game cannot go on from a frame that threw; the page shows why and the save keeps
        // what the last good frame wrote.
        broken_ = true;
        engine::Debug::LogError(std::string("the game stopped: ") + e.what());
      }
      frame_ = host_->frame();
    }
    Publish();
    if (options_.framePace.count() == 0) continue;
    next += options_.framePace;
    const auto now = clock::now();
    // Behind by more than a few frames (a slow machine, a debugger): go on from now, no burst.
    if (now > next + 15 * options_.framePace) next = now;
    std::this_thread::sleep_until(next);
  }
}

void WebGame::RunCommands() {
  std::vector<Pending> commands;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    commands.swap(commands_);
  }
  for (Pending& p : commands) {
    CommandResult r;
    try {
      r = p.action(*host_);
    } catch (const std::exception& e) {
      r = Refused(500, e.what());
    }
    p.done->set_value(std::move(r));
  }
}

void WebGame::ApplyPointer() {
  // One change of the press per frame: a press and its release sent within one frame still make a
  // tap the game sees. Moves in between are merged.
  while (!pointer_.empty()) {
    const PointerEvent e = pointer_.front();
    const bool change = e.down != pressed_;
    pointer_.pop_front();
    pressed_ = e.down;
    host_->SetPointer(pressed_, e.at);
    if (change) break;
  }
}

void WebGame::Publish() {
  SceneView view = SceneView::Capture();
  const SceneDiff diff = Diff(view_, view);

  std::vector<std::string> calls;
  engine::ServiceRecorder& recorder = host_->services().recorder();
  for (const engine::ServiceCall& c : recorder.calls()) calls.push_back(engine::ServiceRecorder::ToJsonLine(c));
  // The record file (when there is one) has every call; memory keeps only what a new tab is shown.
  recorder.Clear();
  for (const std::string& c : calls) {
    analytics_.push_back(c);
    if (analytics_.size() > kAnalyticsKept) analytics_.pop_front();
  }

  std::optional<std::string> prefs;
  if (host_->frame() % kPrefsEvery == 0 || broken_) {
    std::string now = PrefsJson();
    if (now != prefsJson_) prefs = prefsJson_ = std::move(now);
  }

  std::optional<std::string> ad;
  {
    const auto showing = host_->services().mediation().showingAd();
    std::string now = showing ? Dump({{"format", FormatName(showing->format)}, {"placement", showing->placement}}) : "null";
    if (now != adJson_) ad = adJson_ = std::move(now);
  }

  std::vector<std::string> faults;
  if (host_->faultCount() > faultsSent_) {
    const auto all = host_->faults();
    for (std::size_t i = faultsSent_; i < all.size(); ++i) faults.push_back(all[i].Describe());
    faultsSent_ = all.size();
  }

  const std::string hostNow = Dump({{"online", host_->services().online()},
                                    {"fillRate", host_->fillRate()},
                                    {"broken", broken_}});
  const bool hostChanged = hostNow != hostJson_;
  hostJson_ = hostNow;

  // The frame's changes, the same text for every tab that is up to date.
  std::string m = "{\"frame\":" + std::to_string(host_->frame()) + ",\"time\":" + Dump(host_->gameTime()) +
                  ",\"scene\":" + Dump(host_->activeSceneName()) + ",\"camera\":" + view.camera + ",\"set\":[";
  for (std::size_t i = 0; i < diff.set.size(); ++i) m += (i ? "," : "") + *diff.set[i];
  m += "],\"gone\":" + Dump(diff.gone);
  if (!calls.empty()) {
    m += ",\"analytics\":[";
    for (std::size_t i = 0; i < calls.size(); ++i) m += (i ? "," : "") + calls[i];
    m += "]";
  }
  if (prefs) m += ",\"prefs\":" + *prefs;
  if (ad) m += ",\"ad\":" + *ad;
  if (hostChanged) m += ",\"host\":" + hostNow;
  if (!faults.empty()) m += ",\"faults\":" + Dump(faults);
  m += "}";
  view_ = std::move(view);
  auto message = std::make_shared<const std::string>(Event("frame", m));

  std::lock_guard<std::mutex> lock(mutex_);
  std::shared_ptr<const std::string> full;
  for (auto& [id, tab] : tabs_) {
    if (tab.needsFull) {
      if (!full) full = std::make_shared<const std::string>(Event("full", FullMessage()));
      tab.queue.clear();
      tab.queue.push_back(full);
      tab.needsFull = false;
    } else {
      Send(tab, message);
    }
  }
  changed_.notify_all();
}

std::string WebGame::FullMessage() const {
  std::string m = "{\"frame\":" + std::to_string(host_->frame()) + ",\"time\":" + Dump(host_->gameTime()) +
                  ",\"scene\":" + Dump(host_->activeSceneName()) + ",\"camera\":" + view_.camera + ",\"items\":[";
  bool first = true;
  for (const auto& [id, item] : view_.items) {
    m += (first ? "" : ",") + item;
    first = false;
  }
  m += "],\"analytics\":[";
  for (std::size_t i = 0; i < analytics_.size(); ++i) m += (i ? "," : "") + analytics_[i];
  m += "],\"prefs\":" + prefsJson_ + ",\"ad\":" + adJson_ + ",\"host\":" + hostJson_ + ",\"scenes\":" + scenesJson_ +
       ",\"looks\":" + looksJson_ + ",\"hints\":" + hintsJson_ + "}";
  return m;
}

void WebGame::Send(Tab& tab, std::shared_ptr<const std::string> message) {
  if (tab.queue.size() >= kMaxQueuedMessages) {
    // A tab that does not keep up (a background tab, a slow link) starts afresh from a full view.
    tab.queue.clear();
    tab.needsFull = true;
    return;
  }
  tab.queue.push_back(std::move(message));
}

std::string WebGame::ControlMessage(const std::string& tab) const {
  const bool has = tab == controller_;
  json j = {{"tab", tab}, {"controller", has}};
  if (!has)
    j["notice"] = controller_.empty() ? "No tab controls the game: take control to play."
                                      : "Another tab took control of this game. This tab watches; take control to play here.";
  return Event("control", Dump(j));
}

void WebGame::HandOverControl() {
  for (auto& [id, tab] : tabs_) tab.control = ControlMessage(id);
  changed_.notify_all();
}

std::optional<std::string> WebGame::Connect() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (static_cast<int>(tabs_.size()) >= kMaxTabs || stopping_) return std::nullopt;
  const std::uint64_t order = nextTab_++;
  const std::string id = "tab" + std::to_string(order);
  Tab& tab = tabs_[id];
  tab.order = order;
  controller_ = id;
  HandOverControl();
  return id;
}

void WebGame::Disconnect(const std::string& id) {
  bool released = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tabs_.erase(id)) return;
    if (controller_ != id) return;
    // The newest remaining tab plays on.
    controller_.clear();
    std::uint64_t newest = 0;
    for (const auto& [other, tab] : tabs_)
      if (tab.order > newest) newest = tab.order, controller_ = other;
    HandOverControl();
    released = true;
  }
  if (released && !stopping_) {
    // A finger that was down on a closed tab comes off the screen.
    std::lock_guard<std::mutex> lock(mutex_);
    auto done = std::make_shared<std::promise<CommandResult>>();
    commands_.push_back({[this](app::GameHost&) {
                           if (pressed_ || !pointer_.empty()) {
                             const engine::Vector2 at = pointer_.empty() ? ToScreen(engine::Input::mousePosition()) : pointer_.back().at;
                             pointer_.clear();
                             pointer_.push_back({false, true, at});
                           }
                           return CommandResult{};
                         },
                         done});
  }
}

std::optional<std::string> WebGame::NextMessage(const std::string& id, std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto has = [&] {
    auto it = tabs_.find(id);
    return stopping_ || it == tabs_.end() || it->second.control || !it->second.queue.empty();
  };
  changed_.wait_for(lock, wait, has);
  auto it = tabs_.find(id);
  if (stopping_ || it == tabs_.end()) return std::nullopt;
  Tab& tab = it->second;
  std::string out;
  if (tab.control) out = std::move(*tab.control);
  tab.control.reset();
  // Everything queued goes in one write.
  while (!tab.queue.empty()) {
    out += *tab.queue.front();
    tab.queue.pop_front();
  }
  return out;
}

std::optional<std::string> WebGame::controller() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (controller_.empty()) return std::nullopt;
  return controller_;
}

CommandResult WebGame::RunOnGame(Action action) {
  auto done = std::make_shared<std::promise<CommandResult>>();
  std::future<CommandResult> result = done->get_future();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return Refused(503, "the game has stopped");
    commands_.push_back({std::move(action), done});
  }
  if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return Refused(503, "the game did not answer in time");
  return result.get();
}

std::optional<std::string> WebGame::SessionSnapshot() {
  if (!options_.sessionSnapshot) return std::nullopt;
  const CommandResult r = RunOnGame([this](app::GameHost& host) { return CommandResult{200, options_.sessionSnapshot(host)}; });
  if (r.status != 200) return std::nullopt;
  return r.message;
}

CommandResult WebGame::Command(const json& body) {
  if (!body.is_object()) return Refused(400, "a command is a JSON object");
  std::string tab, type;
  if (!ReadString(body, "tab", tab, 32)) return Refused(400, "a command names its tab (\"tab\")");
  if (!ReadString(body, "type", type, 32)) return Refused(400, "a command names its type (\"type\")");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tabs_.count(tab)) return Refused(404, "no tab '" + tab + "' is connected");
    if (type == "control") {
      if (controller_ != tab) {
        controller_ = tab;
        HandOverControl();
      }
      return {};
    }
    if (controller_ != tab) return Refused(409, "another tab controls the game; take control first");
  }

  if (type == "pointer") {
    std::string action;
    double x = 0, y = 0;
    if (!ReadString(body, "action", action, 8) || (action != "down" && action != "move" && action != "up"))
      return Refused(400, "a pointer command has an action: down, move or up");
    if (!ReadNumber(body, "x", x) || !ReadNumber(body, "y", y) || std::fabs(x) > kPointerSlack || std::fabs(y) > kPointerSlack)
      return Refused(400, "a pointer command has a screen point (x, y in pixels of the 1080 x 1920 screen)");
    const PointerEvent e{action == "move" ? false : action == "down", action != "move",
                         engine::Vector2{static_cast<float>(x), static_cast<float>(y)}};
    return RunOnGame([this, e](app::GameHost&) {
      PointerEvent ev = e;
      // A move keeps the press as it is (as the last queued event leaves it).
      if (!ev.changesPress) ev.down = pointer_.empty() ? pressed_ : pointer_.back().down;
      pointer_.push_back(ev);
      return CommandResult{};
    });
  }
  if (type == "tap" || type == "type") {
    std::string id, text;
    if (!ReadString(body, "id", id, 32)) return Refused(400, "a tap names the element (\"id\")");
    if (type == "type" && !ReadString(body, "text", text, kMaxTextInput))
      return Refused(400, "a typed text is a string of at most " + std::to_string(kMaxTextInput) + " bytes");
    return RunOnGame([id, text, type](app::GameHost& host) -> CommandResult {
      engine::GameObject* go = FindObjectById(id);
      if (!go || !go->activeInHierarchy()) return Refused(404, "no element '" + id + "' on the screen");
      if (type == "type") {
        auto* field = go->GetComponent<engine::InputField>();
        if (!field) return Refused(404, "element '" + id + "' is not a text field");
        return host.Type(*field, text) ? CommandResult{} : Refused(409, "the text field takes no input now");
      }
      if (auto* b = go->GetComponent<engine::Button>()) return host.Click(*b) ? CommandResult{} : Refused(409, "the button takes no tap now");
      if (auto* t = go->GetComponent<engine::Toggle>()) return host.Click(*t) ? CommandResult{} : Refused(409, "the toggle takes no tap now");
      return Refused(404, "element '" + id + "' is not a button or a toggle");
    });
  }
  if (type == "scene") {
    std::string name;
    if (!ReadString(body, "name", name, 128)) return Refused(400, "a scene jump names the scene (\"name\")");
    return RunOnGame([name](app::GameHost& host) {
      const int index = engine::SceneManager::GetBuildIndexByName(name);
      if (index < 0) return Refused(404, "the build list has no scene '" + name + "'");
      PlayAsItsLevel(index);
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
  return Refused(400, "unknown command type '" + type + "'");
}

}  // namespace web
