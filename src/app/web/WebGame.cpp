// WebGame: the game made ready (the page's looks and hints, the build list, the boot scene), started and
// stopped, and the session so far for a download.
#include "app/web/WebGame.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/web/WebGameParts.h"
#include "common/SceneNames.h"

namespace web {
using nlohmann::json;

using namespace detail;

namespace {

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
    if (const engine::BuildEntry* e = engine::SceneManager::GetBuildEntry(i))
      scenes.push_back({{"index", i}, {"name", e->name}});
  scenesJson_ = Dump(scenes);
  if (!options_.startScene.empty() && engine::SceneManager::GetBuildIndexByName(options_.startScene) < 0)
    throw app::HostError("the build list has no scene '" + options_.startScene + "'");
  host_->LoadScene(SceneNames::BOOT_INDEX);
}

// Stop joins the loop first, so Save cannot run beside a tick. An exception must not leave a
// destructor, hence the catch.
WebGame::~WebGame() {
  Stop();
  try {
    host_->Save();
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  }
}

// A second call while the thread exists does nothing. After Stop the flag stays set, so a new loop
// would end at once: a game cannot be restarted.
void WebGame::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Loop(); });
}

// The flag must be set before the join, or the loop would never end; the notify wakes the callers
// waiting in NextMessage.
void WebGame::Stop() {
  stopping_ = true;
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  // Commands that were waiting get their answer.
  std::lock_guard<std::mutex> lock(mutex_);
  // The loop is gone, so nobody else would answer these, and their callers would sit out the full
  // timeout in RunOnGame.
  for (Pending& p : commands_) p.done->set_value(Refused(503, "the game has stopped"));
  commands_.clear();
}

std::optional<std::string> WebGame::SessionSnapshot() {
  if (!options_.sessionSnapshot) return std::nullopt;
  const CommandResult r = RunOnGame([this](app::GameHost& host) {
    return CommandResult{200, options_.sessionSnapshot(host)};
  });
  if (r.status != 200) return std::nullopt;
  return r.message;
}

}  // namespace web
