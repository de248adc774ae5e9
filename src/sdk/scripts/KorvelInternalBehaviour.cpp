/*
 * Brings the SDK up in two stages. Awake runs the checks that need no waiting, and only the copy
 * that passes them and finds _instance empty registers itself and starts the StartUp coroutine.
 * StartUp then works across frames in a fixed order, and initialized_ turns true only if it
 * reaches its last lines. After that the object's remaining job is to start the attribution
 * wrapper whenever the application resumes.
 */
#include "sdk/scripts/KorvelInternalBehaviour.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/content/AssetDatabase.h"
#include "platform/core/Reflection.h"
#include "platform/services/BuildSettings.h"
#include "sdk/Korvel.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/attribution/AdjustConstants.h"
#include "sdk/attribution/AdjustWrapper.h"
#include "sdk/notifications/NotificationController.h"
#include "sdk/scripts/Settings.h"
#include "sdk/tracking_authorization/IDFATracking.h"

namespace Korvel::Internal::Scripts {
std::string KorvelInternalBehaviour::GreenLine(const std::string& text) {
  const engine::Color green = engine::Color::green();
  auto channel = [](float v) { return static_cast<unsigned>(static_cast<unsigned char>(v * 255.f)); };
  char color[16];
  std::snprintf(color, sizeof color, "%02X%02X%02X", channel(green.r), channel(green.g), channel(green.b));
  return std::string("<color=#") + color + ">" + text + "</color>";
}

bool KorvelInternalBehaviour::CheckBuildSettings() {
  try {
    // The build settings of the content folder the game runs from, as the ad manager reads them.
    const std::string file =
        (std::filesystem::path(engine::content::AssetDatabase::Current().root()) / "settings" / "build.json").string();
    // Settings already in memory are reused only if they came from this same file; otherwise they
    // are loaded again, so the tokens below match the running content folder.
    const engine::BuildSettings& settings = engine::BuildSettings::loaded() &&
                                                    engine::BuildSettings::Get().source == file
                                                ? engine::BuildSettings::Get()
                                                : engine::BuildSettings::Load(file);
    Attribution::AdjustConstants::Load(settings);
  } catch (const engine::BuildSettingsError& e) {
    // The message names the file and the entry, never a value.
    LogError(std::string("Cannot start: ") + e.what());
    return false;
  }
  return true;
}

// The order matters: a copy that fails a check returns before touching _instance, leaving the
// place free for a later one. A duplicate is noticed only after it has passed the same checks.
void KorvelInternalBehaviour::Awake() {
  if (transform().parent()) {
    engine::Debug::LogError("[Korvel SDK] Korvel prefab must be at the Root level.");
    return;
  }
  KorvelSettings* loaded = nullptr;
  try {
    loaded = KorvelSettings::Load();
  } catch (const std::exception& e) {
    LogError(std::string("Cannot read Korvel settings: ") + e.what());
    return;
  }
  if (!loaded) {
    engine::Debug::LogError("[Korvel SDK] Cannot find Korvel settings file.");
    return;
  }
  _korvelSettings = loaded;
  if (!CheckBuildSettings()) return;
  if (_instance) {
    Destroy(&gameObject());
    return;
  }
  _instance = this;
  engine::DontDestroyOnLoad(&gameObject());
  StartCoroutine(StartUp());
}

engine::Coroutine KorvelInternalBehaviour::StartUp() {
  Settings::Load();
  co_await TrackingAuthorization::IDFATracking::WaitForIDFA();
  // The coroutine resumes in a later frame, so the settings reference is tested again before it is
  // dereferenced.
  if (!_korvelSettings) co_return;
  Analytics::AnalyticsManager::Initialize(*_korvelSettings);

  auto* notifications = Notifications::NotificationController::instance();
  const std::string time = _korvelSettings->pushNotificationTime;
  if (notifications && Lower(time) != SkipTag) {
    try {
      Notifications::NotificationController::SetNotificationTime(time);
    } catch (const std::invalid_argument& e) {
      // A bad setting ends the start-up here; the providers already run.
      LogError(std::string(KorvelSettings::SETTING_RESOURCES_PATH) + ": pushNotificationTime: " + e.what());
      co_return;
    }
    co_await notifications->RegisterNotifications();
  } else {
    // Without notifications the routine still gives up one frame before it reports itself
    // finished.
    co_await engine::NextFrame{};
  }
  initialized_ = true;
  Log(GreenLine("KorvelSDK initialized!"));
}

// Only a resume counts, and only for the registered copy. StartUp may still be running at that
// moment, since initialized_ is not consulted.
void KorvelInternalBehaviour::OnApplicationPause(bool paused) {
  if (!paused && _instance.get() == this) Attribution::AdjustWrapper::StartAdjust();
}

ENGINE_COMPONENT(KorvelInternalBehaviour) {}

}  // namespace Korvel::Internal::Scripts
