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

#include "app/host/SaveLock.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentError.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsError.h"
#include "platform/prefs/SaveStore.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/ServiceError.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// Where the frame and the scene of a log line come from: the sink may be called on any thread, so it
// reads what the last frame left here rather than the engine.
struct FrameStamp {
  // Guards the stamp and also a host's faults_, because the sink reads the one and appends to the
  // other in one step.
  std::mutex mutex;
  std::int64_t frame = 0;
  std::string scene;
};
const std::string kNoScene;

FrameStamp& Stamp() {
  static FrameStamp s;
  return s;
}

// A folder we can write: made if missing, and a file created in it for real.
void RequireWritableFolder(const std::string& dir, const char* what) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir))
    throw HostError(std::string("cannot create the ") + what + " " + dir + (ec ? ": " + ec.message() : ""));
  const fs::path probe = fs::path(dir) / ".lifegame-write-test";
  {
    std::ofstream out(probe);
    if (!out) throw HostError(std::string("cannot write to the ") + what + " " + dir);
  }
  fs::remove(probe, ec);
}

// Past some 3000 years either way the time can't be held in the clock's nanoseconds.
constexpr double kCalendarLimit = 9.0e10;

engine::WallTime FromUnixSeconds(double seconds) {
  return std::chrono::time_point_cast<engine::WallTime::duration>(std::chrono::system_clock::time_point() +
                                                                  std::chrono::duration<double>(seconds));
}

// The calendar file that saves kept before the calendar moved into the store.
double ReadClockFile(const std::string& file) {
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("unix_seconds") || !json["unix_seconds"].is_number() ||
      !(std::fabs(json["unix_seconds"].get<double>()) < kCalendarLimit))
    throw HostError("the save's calendar " + file +
                    " is not valid (expected {\"unix_seconds\": <number>}); remove it to start the calendar afresh");
  return json["unix_seconds"].get<double>();
}

}  // namespace

std::map<std::string, std::string> ReadRemoteConfig(const std::string& contentRoot) {
  const fs::path file = fs::path(contentRoot) / "settings" / "remote_config.json";
  std::map<std::string, std::string> values;
  if (!fs::exists(file)) return values;
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false, /*ignore_comments=*/true);
  if (!json.is_object())
    throw HostError(file.string() + ": expected an object of remote values, {\"level_ads\": \"5\"}");
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string())
      throw HostError(file.string() + ": /" + key + ": a remote value is text, got " + value.dump());
    values[key] = value.get<std::string>();
  }
  return values;
}

bool IsCountryCode(const std::string& code) {
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

std::vector<HostFault> GameHost::faults() const {
  // The copy is made under the sink's lock, so the caller can walk it while other threads add
  // faults.
  std::lock_guard<std::mutex> lock(Stamp().mutex);
  return faults_;
}

std::string HostFault::Describe() const { return engine::Str("scene '", scene, "', frame ", frame, ": ", text); }

GameHost::GameHost(HostOptions options)
    : options_(std::move(options)),
      watchChance_(options_.watchChance.value_or(options_.watchAds ? 1.0 : 0.0)),
      fillRate_(options_.fillRate) {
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
  if (!options_.saveDir.empty()) {
    RequireWritableFolder(options_.saveDir, "save folder");
    // Before anything of the save is read, or the log of another run on it truncated.
    try {
      lock_ = std::make_unique<SaveLock>(options_.saveDir, options_.command);
    } catch (const SaveInUse& e) {
      throw HostError(e.what());
    }
  }
  // The calendar is the save's and the zone is fixed, so the same save gives the same dates anywhere.
  setenv("TZ", "UTC", 1);
  tzset();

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

  // The store is opened before the engine, so that the calendar it holds is set before anything
  // of the game runs.
  std::unique_ptr<engine::PrefsStore> store;
  try {
    store = options_.saveDir.empty() ? engine::PrefsStore::OpenInMemory()
                                     : engine::PrefsStore::OpenFile((fs::path(options_.saveDir) / kPrefsFile).string());
  } catch (const engine::PrefsError& e) {
    throw HostError(e.what());
  }
  const std::string clockFile = options_.saveDir.empty() ? "" : (fs::path(options_.saveDir) / kClockFile).string();
  double calendar = static_cast<double>(kFreshSaveUnixSeconds);
  bool migrate = false;
  if (const std::optional<double> kept = store->HostValue(kCalendarKey)) {
    if (!(std::fabs(*kept) < kCalendarLimit))
      throw HostError(engine::Str("the save's calendar in ", store->Describe(), " is not valid (", *kept, " seconds)"));
    calendar = *kept;
  } else if (!clockFile.empty() && fs::exists(clockFile)) {
    calendar = ReadClockFile(clockFile);
    migrate = true;
  }
  engine::WallClock::Set(FromUnixSeconds(calendar) + std::chrono::duration_cast<engine::WallTime::duration>(
                                                         std::chrono::duration<double>(options_.awaySeconds)));

  engine::EngineOptions eo;
  eo.seed = options_.seed;
  engine_ = std::make_unique<engine::Engine>(eo);
  save_ = &engine::SaveStore::Install(*engine_, std::move(store));
  // Every commit of the game's changes carries the calendar, so one write a frame keeps both.
  save_->SetBeforeCommit([](engine::PrefsStore& s) {
    s.SetHostValue(kCalendarKey, std::chrono::duration<double>(engine::WallClock::Now().time_since_epoch()).count());
  });
  if (!clockFile.empty()) {
    try {
      // A save from before keeps its calendar in a file of its own: it moves into the store once,
      // and the file goes only after the store holds it (a crash between leaves both; the store wins).
      if (migrate) save_->Commit();
      std::error_code ec;
      fs::remove(clockFile, ec);
      if (ec) throw HostError("cannot remove the save's old calendar " + clockFile + ": " + ec.message());
    } catch (const engine::PrefsError& e) {
      throw HostError(e.what());
    }
  }

  try {
    engine::ServiceSettings s;
    s.seed = options_.seed;
    s.fillRate = options_.fillRate;
    s.watchAds = options_.watchAds;
    s.country = options_.country;
    s.remoteConfigs = ReadRemoteConfig(options_.contentRoot);
    s.online = options_.online && !OfflineAt(1);
    scheduledOffline_ = OfflineAt(1);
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
    if (options_.watchChance || options_.clickChance > 0.0) SetViewChances(watchChance_, options_.clickChance);
  } catch (const std::exception& e) {
    // ServiceError, BuildSettingsError, LocalizationError and ContentError all name their file.
    throw HostError(e.what());
  }
}

GameHost::~GameHost() {
  const auto failed = [this](const std::exception& e) {
    SaveFailed(e.what());
    engine::Debug::LogError(e.what());
  };
  // The last commit, with the calendar, here rather than in the engine's teardown, so that its
  // failure is heard.
  try {
    if (save_) save_->Commit();
  } catch (const std::exception& e) {
    failed(e);
  }
  engine_.reset();
  FlushLog();
}

GameHost::Sink::~Sink() {
  if (id) engine::Debug::RemoveSink(id);
  if (quietsStderr) engine::Debug::SetStderrEnabled(true);
}

bool GameHost::LoadScene(int buildIndex) {
  const engine::BuildEntry* entry = engine::SceneManager::GetBuildEntry(buildIndex);
  HostInput in{HostInput::Kind::LoadScene};
  in.index = buildIndex;
  in.text = entry ? entry->name : std::string();
  in.ok = entry != nullptr;
  Heard(std::move(in));
  if (!entry) return false;
  engine::SceneManager::LoadScene(buildIndex);
  return true;
}

bool GameHost::LoadScene(const std::string& name) {
  const int index = engine::SceneManager::GetBuildIndexByName(name);
  return index >= 0 && LoadScene(index);
}

bool GameHost::OfflineAt(std::int64_t frame) const {
  for (const HostOptions::FrameSpan& span : options_.offline)
    if (frame >= span.first && frame <= span.last) return true;
  return false;
}

void GameHost::Tick() { Tick(options_.frameSeconds); }

void GameHost::Tick(float dt) {
  if (!options_.offline.empty()) {
    // The schedule only switches at a span's edges, so a SetOnline from elsewhere holds in between.
    const bool off = OfflineAt(engine_->frameCount() + 1);
    if (off != scheduledOffline_) {
      scheduledOffline_ = off;
      SetOnline(!off);
    }
  }
  {
    FrameStamp& s = Stamp();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.frame = engine_->frameCount() + 1;
    // Assigned only when it changes: a copy each frame would allocate for a long name.
    const engine::SceneData* scene = engine_->activeScene();
    const std::string& name = scene && scene->buildIndex >= 0 ? scene->name : kNoScene;
    if (s.scene != name) s.scene = name;
  }
  if (log_.file) {
    if (logFrameStarts_.size() > static_cast<std::size_t>(kLogFramesKept)) logFrameStarts_.pop_front();
    logFrameStarts_.push_back(logBytes_);
  }
  if (services_->mediation().showingAd()) {
    // A full-screen ad covers the phone and the game stands still behind it: no hook runs and game
    // time stays; the frame count, real time, the calendar and the SDKs' callbacks (the ad's own end
    // among them) go on, so a session's inputs keep one frame each.
    engine::TimeState& t = engine_->time();
    t.frameCount++;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.deltaTime = 0.f;
    services_->Update();
  } else {
    engine_->Tick(dt);
  }
  FlushLog();
  if (recorder_) recorder_->OnFrameEnd(*this, dt);
}

void GameHost::Heard(HostInput input) {
  if (!recorder_) return;
  input.frame = frame();
  recorder_->OnInput(input);
}

void GameHost::SetPointer(bool held, engine::Vector2 screen) {
  HostInput in{HostInput::Kind::Pointer};
  in.held = held;
  in.at = screen;
  Heard(std::move(in));
  engine_->SetPointer(held, screen);
}

// The path is taken before the tap, which may change the hierarchy.
bool GameHost::Click(engine::Button& button) {
  HostInput in{HostInput::Kind::Click};
  if (recorder_) in.path = ElementPath(button.gameObject());
  const bool ok = button.Click();
  in.ok = ok;
  Heard(std::move(in));
  return ok;
}

bool GameHost::Click(engine::Toggle& toggle) {
  HostInput in{HostInput::Kind::Click};
  if (recorder_) in.path = ElementPath(toggle.gameObject());
  const bool ok = toggle.Click();
  in.ok = ok;
  Heard(std::move(in));
  return ok;
}

bool GameHost::Type(engine::InputField& field, std::string text) {
  HostInput in{HostInput::Kind::Type};
  if (recorder_) in.path = ElementPath(field.gameObject());
  in.text = text;
  const bool ok = field.Submit(std::move(text));
  in.ok = ok;
  Heard(std::move(in));
  return ok;
}

bool GameHost::FinishAd(bool watchedToEnd) {
  const bool ok = services_->mediation().FinishShowingAd(watchedToEnd);
  HostInput in{HostInput::Kind::AdFinish};
  in.flag = watchedToEnd;
  in.ok = ok;
  Heard(std::move(in));
  return ok;
}

void GameHost::SetAdPolicy(engine::AdViewPolicy policy, std::string name) {
  HostInput in{HostInput::Kind::AdPolicy};
  in.text = std::move(name);
  Heard(std::move(in));
  services_->mediation().SetViewPolicy([this, policy = std::move(policy)](const engine::AdView& view) {
    const engine::AdViewDecision d = policy(view);
    HostInput heard{HostInput::Kind::AdDecision};
    heard.text = view.placement;
    heard.format = static_cast<int>(view.format);
    heard.outcome = static_cast<int>(d.outcome);
    heard.flag = d.click;
    Heard(std::move(heard));
    return d;
  });
}

std::string GameHost::LogTail(int frames) const {
  if (!log_.file || logFrameStarts_.empty()) return {};
  const std::size_t keep = std::min<std::size_t>(static_cast<std::size_t>(std::max(frames, 1)), logFrameStarts_.size());
  const long from = logFrameStarts_[logFrameStarts_.size() - keep];
  std::ifstream in(fs::path(options_.outputFolder) / kLogFile, std::ios::binary);
  in.seekg(from);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void GameHost::FlushLog() {
  if (!log_.file) return;
  std::lock_guard<std::mutex> lock(log_.mutex);
  if (log_.pending.empty()) return;
  std::fwrite(log_.pending.data(), 1, log_.pending.size(), log_.file.get());
  std::fflush(log_.file.get());
  logBytes_ += static_cast<long>(log_.pending.size());
  log_.pending.clear();
}

std::int64_t GameHost::frame() const { return engine_->frameCount(); }
double GameHost::gameTime() const { return engine_->time().time; }
double GameHost::realTime() const { return engine_->time().unscaledTime; }

std::string GameHost::activeSceneName() const {
  engine::SceneData* scene = engine_->activeScene();
  // A scene with a negative build index counts as none and gives the empty name.
  return scene && scene->buildIndex >= 0 ? scene->name : std::string();
}

void GameHost::SetOnline(bool online) {
  HostInput in{HostInput::Kind::Online};
  in.flag = online;
  Heard(std::move(in));
  services_->SetOnline(online);
}

void GameHost::SetWatchAds(bool watch) { SetViewChances(watch ? 1.0 : 0.0, clickChance_); }

void GameHost::SetViewChances(double watch, double click) {
  watchChance_ = std::clamp(watch, 0.0, 1.0);
  clickChance_ = std::clamp(click, 0.0, 1.0);
  viewRandom_ = options_.seed ^ 0x5EE5A11ADull;
  // Through the host's policy, so that a session records every decision; a sure viewer or closer is
  // named as such.
  const char* name = clickChance_ > 0.0    ? "chances"
                     : watchChance_ >= 1.0 ? "watch"
                     : watchChance_ <= 0.0 ? "close"
                                           : "chances";
  SetAdPolicy(
      [this](const engine::AdView& view) {
        // splitmix64; a chance of 0 or 1 draws nothing, so a sure viewer's runs need no draws at all.
        auto chance = [this](double p) {
          if (p <= 0.0) return false;
          if (p >= 1.0) return true;
          std::uint64_t z = (viewRandom_ += 0x9E3779B97F4A7C15ull);
          z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
          z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
          return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53 < p;
        };
        engine::AdViewDecision d;
        d.outcome = chance(watchChance_) ? engine::AdViewOutcome::WatchToEnd : engine::AdViewOutcome::CloseEarly;
        d.click = view.format == engine::AdFormat::Rewarded && chance(clickChance_);
        return d;
      },
      name);
}

void GameHost::SetFillRate(double fillRate) {
  fillRate_ = std::clamp(fillRate, 0.0, 1.0);
  HostInput in{HostInput::Kind::FillRate};
  in.value = fillRate_;
  Heard(std::move(in));
  engine::ServiceSettings s = services_->settings();
  s.fillRate = fillRate_;
  services_->mediation().Configure(s, revenueTable_.empty() ? engine::RevenueTable{}
                                                            : engine::RevenueTable::Load(revenueTable_));
}

void GameHost::Save() {
  Heard(HostInput{HostInput::Kind::Save});
  FlushLog();
  try {
    // Another program holding the store's lock is waited out here, as a save that must be written.
    if (engine::PlayerPrefs::Store()->pairsDirty()) save_->Commit();
  } catch (const engine::PrefsError& e) {
    SaveFailed(e.what());
    throw HostError(e.what());
  }
}

void GameHost::SaveFailed(const std::string& message) const {
  if (options_.onSaveFault) options_.onSaveFault(message);
}

}  // namespace app
