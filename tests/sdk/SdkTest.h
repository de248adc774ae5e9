#pragma once
// SdkTest: an engine with a file preference store (so Restart() is a new launch of the same install),
// the shipped content and build settings, a simulated local calendar, and helpers to build the SDK
// root in code and to read what the services were told.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/content/AssetDatabase.h"
#include "platform/core/Core.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/ServiceHost.h"
#include "platform/services/WallClock.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/FirebaseAnalyticsProvider.h"
#include "sdk/attribution/AdjustConstants.h"
#include "sdk/attribution/AdjustWrapper.h"
#include "sdk/attribution/ConfRevenues.h"
#include "sdk/notifications/NotificationController.h"
#include "sdk/scripts/DateTimeExtensions.h"
#include "sdk/scripts/DeviceFormat.h"
#include "sdk/scripts/PlaytimeAchivements.h"
#include "sdk/scripts/Settings.h"
#include "sdk/tracking_authorization/IDFATracking.h"

namespace sdktest {

namespace K = Korvel::Internal;
using K::Scripts::LocalDateTime;

inline std::string ShippedContent() {
  const char* src = std::getenv("LIFEGAME_SOURCE_DIR");
  return (std::filesystem::path(src ? src : ".") / "content").string();
}

class SdkTest : public testsupport::PersistentEngineTest {
 protected:
  // 10 March 2026, 10:00 local time: the first launch of every test.
  static constexpr LocalDateTime kFirstLaunch{2026, 3, 10, 10, 0, 0};

  void SetUp() override {
    PersistentEngineTest::SetUp();
    SetLocalTime(kFirstLaunch);
    ResetLaunchState();
    engine::BuildSettings::Load((std::filesystem::path(ShippedContent()) / "settings" / "build.json").string());
    engine::content::AssetDatabase::Current().SetRoot(ShippedContent());
  }
  void TearDown() override {
    PersistentEngineTest::TearDown();
    engine::WallClock::UseSystemClock();
    K::Scripts::DeviceFormat::Reset();
    K::Attribution::AdjustConstants::Clear();
    K::Attribution::ConfRevenues::Reset();
  }

  // A new launch of the app: the engine, and what the process keeps only in memory.
  void Relaunch() {
    Restart();
    log().Clear();
    engine::content::AssetDatabase::Current().SetRoot(ShippedContent());
    ResetLaunchState();
  }
  static void ResetLaunchState() {
    using namespace K;
    Scripts::Settings::VibrationIsActive = true;
    Scripts::Settings::SoundIsActive = true;
    Scripts::Settings::IsFirstRun = false;
    Scripts::Settings::isLoad = false;
    Scripts::PlaytimeAchivements::oneMin = 0.f;
    Notifications::NotificationController::ResetNotificationTime();
    Analytics::AnalyticsManager::GameGenre = Scripts::GameGenre::Hypercasual;
    Analytics::FirebaseAnalyticsProvider::app.reset();
    TrackingAuthorization::IDFATracking::ResetPlatform();
  }

  static void SetLocalTime(const LocalDateTime& t) {
    engine::WallClock::Set(K::Scripts::DateTimeExtensions::ToWallTime(t));
  }
  static void AdvanceClock(double hours) { engine::WallClock::Advance(std::chrono::duration<double>(hours * 3600.0)); }

  // The SDK's start-up has reached its attribution provider: events tracked from now on go out at
  // once, earlier ones go out now.
  static void StartAttribution() { K::Attribution::AdjustWrapper::StartAdjust(); }

  engine::ServiceHost& Host() { return engine::ServiceHost::Get(); }
  std::vector<engine::ServiceCall> Calls(const char* service, const char* call = "") const {
    return engine::ServiceHost::Get().recorder().Calls(service, call);
  }
  int Count(const char* service, const char* call) const { return static_cast<int>(Calls(service, call).size()); }
  // The names of the event-analytics events, in order.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& c : Calls(engine::ServiceName::kEvent, "event")) out.push_back(c.Field("name")->AsText());
    return out;
  }
  // The tracked attribution events, by the build's name of their token.
  std::vector<std::string> TrackedNames() const {
    std::vector<std::string> out;
    for (const auto& c : Calls(engine::ServiceName::kAttribution, "track")) {
      const std::string token = c.Field("token")->AsText();
      std::string name = "?";
      for (const auto& [n, t] : engine::BuildSettings::Get().eventTokens)
        if (t == token) name = n;
      out.push_back(name);
    }
    return out;
  }
  // Position of the first record entry of (service, call) at or after `from`; -1 when none.
  int IndexOf(const char* service, const char* call, int from = 0) const {
    const auto& calls = engine::ServiceHost::Get().recorder().calls();
    for (int i = from; i < static_cast<int>(calls.size()); ++i)
      if (calls[i].service == service && calls[i].call == call) return i;
    return -1;
  }

  // An inactive object for SDK components, woken by Wake() once they are all on it.
  engine::GameObject* MakeAsleep(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = Make(name, parent);
    go->SetActive(false);
    return go;
  }
  static void Wake(engine::GameObject* go) { go->SetActive(true); }
};

}  // namespace sdktest
