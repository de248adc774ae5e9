#include "app/host/GameHost.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentError.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsError.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/ServiceError.h"
#include "platform/services/WallClock.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// Where the frame and the scene of a log line come from: the sink may be called on any thread, so it
// reads what the last frame left here rather than the engine.
struct FrameStamp {
  std::mutex mutex;
  std::int64_t frame = 0;
  std::string scene;
};
FrameStamp& Stamp() {
  static FrameStamp s;
  return s;
}

// A folder we can write: made if missing, and a file created in it for real.
void RequireWritableFolder(const std::string& dir, const char* what) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) throw HostError(std::string("cannot create the ") + what + " " + dir + (ec ? ": " + ec.message() : ""));
  const fs::path probe = fs::path(dir) / ".lifegame-write-test";
  {
    std::ofstream out(probe);
    if (!out) throw HostError(std::string("cannot write to the ") + what + " " + dir);
  }
  fs::remove(probe, ec);
}

engine::WallTime ReadClock(const std::string& file) {
  const engine::WallTime fresh = std::chrono::system_clock::time_point(std::chrono::seconds(GameHost::kFreshSaveUnixSeconds));
  if (file.empty() || !fs::exists(file)) return fresh;
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  // Past some 3000 years either way the time can't be held in the clock's nanoseconds.
  constexpr double kLimit = 9.0e10;
  if (!json.is_object() || !json.contains("unix_seconds") || !json["unix_seconds"].is_number() ||
      !(std::fabs(json["unix_seconds"].get<double>()) < kLimit))
    throw HostError("the save's calendar " + file + " is not valid (expected {\"unix_seconds\": <number>}); remove it to start the calendar afresh");
  const double seconds = json["unix_seconds"].get<double>();
  return std::chrono::time_point_cast<engine::WallTime::duration>(
      std::chrono::system_clock::time_point() + std::chrono::duration<double>(seconds));
}

}  // namespace

std::vector<HostFault> GameHost::faults() const {
  std::lock_guard<std::mutex> lock(Stamp().mutex);
  return faults_;
}

std::string HostFault::Describe() const { return engine::Str("scene '", scene, "', frame ", frame, ": ", text); }

GameHost::GameHost(HostOptions options)
    : options_(std::move(options)), watchAds_(options_.watchAds), fillRate_(options_.fillRate) {
  // Everything that can be checked without opening the save is checked first, so that a run that
  // cannot start leaves the save as it was.
  const fs::path content(options_.contentRoot);
  if (!fs::is_directory(content)) throw HostError("no content folder at " + options_.contentRoot);
  try {
    engine::content::BuildList::Read(options_.contentRoot);
  } catch (const engine::content::ContentError& e) {
    throw HostError(e.what());
  }
  if (!options_.outputFolder.empty()) RequireWritableFolder(options_.outputFolder, "output folder");
  if (!options_.saveDir.empty()) RequireWritableFolder(options_.saveDir, "save folder");
  const std::string clockFile = options_.saveDir.empty() ? "" : (fs::path(options_.saveDir) / kClockFile).string();
  const engine::WallTime startTime = ReadClock(clockFile);

  // The calendar is the save's and the zone is fixed, so the same save gives the same dates anywhere.
  setenv("TZ", "UTC", 1);
  tzset();
  engine::WallClock::Set(startTime);

  faultSink_.id = engine::Debug::AddSink([this](const engine::LogLine& line) {
    if (line.level != engine::LogLevel::Error) return;
    FrameStamp& s = Stamp();
    std::lock_guard<std::mutex> lock(s.mutex);
    faults_.push_back({s.frame, s.scene, line.text});
    faultCount_.store(faults_.size());
  });
  faultSink_.quietsStderr = !options_.logToStderr;
  engine::Debug::SetStderrEnabled(options_.logToStderr);
  if (!options_.outputFolder.empty()) {
    const std::string logFile = (fs::path(options_.outputFolder) / kLogFile).string();
    log_.file.reset(std::fopen(logFile.c_str(), "w"));  // a run's log starts afresh
    if (!log_.file) throw HostError("cannot write the log file " + logFile);
    // Lines are kept and written once a frame: a disk write per line would cost more than the frame.
    fileSink_.id = engine::Debug::AddSink([this](const engine::LogLine& line) {
      std::lock_guard<std::mutex> lock(log_.mutex);
      log_.pending += '[';
      log_.pending += engine::Debug::LevelName(line.level);
      log_.pending += "] ";
      log_.pending += line.text;
      log_.pending += '\n';
    });
  }
  {
    FrameStamp& s = Stamp();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.frame = 0;
    s.scene.clear();
  }

  try {
    engine::EngineOptions eo;
    eo.seed = options_.seed;
    if (!options_.saveDir.empty()) eo.prefsPath = (fs::path(options_.saveDir) / kPrefsFile).string();
    engine_ = std::make_unique<engine::Engine>(eo);
  } catch (const engine::PrefsError& e) {
    throw HostError(e.what());
  }

  try {
    engine::ServiceSettings s;
    s.seed = options_.seed;
    s.fillRate = options_.fillRate;
    s.watchAds = options_.watchAds;
    s.country = options_.country;
    s.online = options_.online;
    const fs::path revenue = content / "settings" / "ad_revenue.json";
    if (fs::exists(revenue)) s.revenueTablePath = revenueTable_ = revenue.string();
    s.outputFolder = options_.outputFolder;
    if (!options_.saveDir.empty()) s.notificationsPath = (fs::path(options_.saveDir) / kNotificationsFile).string();
    services_ = &engine::ServiceHost::Get();
    services_->Configure(s);

    const fs::path settings = content / "settings" / "build.json";
    if (fs::exists(settings)) {
      const engine::BuildSettings& build = engine::BuildSettings::Load(settings.string());
      // The phone knows the application by the build's identifier and name (the reminder channel
      // is named after it).
      engine::Application::SetInfo(engine::Application::version(), build.applicationIdentifier, build.productName);
    }
    const fs::path tables = content / "localization";
    if (fs::is_directory(tables)) engine::LocalizationManager::LoadFolder(tables.string());
    engine::content::BuildList::Install(options_.contentRoot);
  } catch (const std::exception& e) {
    // ServiceError, BuildSettingsError, LocalizationError and ContentError all name their file.
    throw HostError(e.what());
  }
}

GameHost::~GameHost() {
  try {
    SaveClock();
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  }
  engine_.reset();  // commits the preference store
  FlushLog();
}

GameHost::Sink::~Sink() {
  if (id) engine::Debug::RemoveSink(id);
  if (quietsStderr) engine::Debug::SetStderrEnabled(true);
}

bool GameHost::LoadScene(int buildIndex) {
  if (!engine::SceneManager::GetBuildEntry(buildIndex)) return false;
  engine::SceneManager::LoadScene(buildIndex);
  return true;
}

bool GameHost::LoadScene(const std::string& name) {
  const int index = engine::SceneManager::GetBuildIndexByName(name);
  return index >= 0 && LoadScene(index);
}

void GameHost::Tick() {
  {
    FrameStamp& s = Stamp();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.frame = engine_->frameCount() + 1;
    s.scene = activeSceneName();
  }
  if (services_->mediation().showingAd()) {
    // A full-screen ad covers the phone and the game stands still behind it: no frame runs, game
    // time stays; real time, the calendar and the SDKs' callbacks (the ad's own end among them) go on.
    engine::TimeState& t = engine_->time();
    t.unscaledDeltaTime = options_.frameSeconds;
    t.unscaledTime += options_.frameSeconds;
    t.deltaTime = 0.f;
    services_->Update();
  } else {
    engine_->Tick(options_.frameSeconds);
  }
  FlushLog();
}

void GameHost::FlushLog() {
  if (!log_.file) return;
  std::lock_guard<std::mutex> lock(log_.mutex);
  if (log_.pending.empty()) return;
  std::fwrite(log_.pending.data(), 1, log_.pending.size(), log_.file.get());
  std::fflush(log_.file.get());
  log_.pending.clear();
}

std::int64_t GameHost::frame() const { return engine_->frameCount(); }
double GameHost::gameTime() const { return engine_->time().time; }
double GameHost::realTime() const { return engine_->time().unscaledTime; }

std::string GameHost::activeSceneName() const {
  engine::SceneData* scene = engine_->activeScene();
  return scene && scene->buildIndex >= 0 ? scene->name : std::string();
}

void GameHost::SetOnline(bool online) { services_->SetOnline(online); }

void GameHost::SetWatchAds(bool watch) {
  watchAds_ = watch;
  services_->mediation().SetViewPolicy([this](const engine::AdView&) {
    engine::AdViewDecision d;
    d.outcome = watchAds_ ? engine::AdViewOutcome::WatchToEnd : engine::AdViewOutcome::CloseEarly;
    return d;
  });
}

void GameHost::SetFillRate(double fillRate) {
  fillRate_ = std::clamp(fillRate, 0.0, 1.0);
  engine::ServiceSettings s = services_->settings();
  s.fillRate = fillRate_;
  services_->mediation().Configure(s, revenueTable_.empty() ? engine::RevenueTable{} : engine::RevenueTable::Load(revenueTable_));
}

void GameHost::Save() {
  FlushLog();
  engine::PlayerPrefs::Save();
  SaveClock();
}

void GameHost::SaveClock() const {
  if (options_.saveDir.empty()) return;
  const auto now = engine::WallClock::Now().time_since_epoch();
  const double seconds = std::chrono::duration<double>(now).count();
  const fs::path file = fs::path(options_.saveDir) / kClockFile;
  const fs::path temp = fs::path(options_.saveDir) / (std::string(kClockFile) + ".tmp");
  {
    std::ofstream out(temp, std::ios::trunc);
    out.precision(17);
    out << "{\"unix_seconds\": " << seconds << "}\n";
    if (!out) throw HostError("cannot write the save's calendar " + temp.string());
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) throw HostError("cannot write the save's calendar " + file.string() + ": " + ec.message());
}

}  // namespace app
