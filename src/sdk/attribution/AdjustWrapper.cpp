#include "sdk/attribution/AdjustWrapper.h"

#include "platform/services/BuildSettings.h"
#include "platform/services/Services.h"
#include "sdk/Korvel.h"

namespace Korvel::Internal::Attribution {

void AdjustWrapper::Initialize() { StartAdjust(); }

void AdjustWrapper::StartAdjust() {
  if (!engine::BuildSettings::loaded()) {
    LogError(std::string(kServiceName) + " not started: the build settings are not loaded");
    return;
  }
  engine::AttributionConfig config;
  config.appToken = engine::BuildSettings::Get().attributionAppToken;
  config.environment = engine::AttributionEnvironment::Production;
  config.allowSuppressLogLevel = true;
  config.logLevel = engine::AttributionLogLevel::Suppress;
  config.preinstallTracking = true;
  engine::Services::Attribution().Start(config);
  Log(std::string(kServiceName) + " initialized");
}

void AdjustWrapper::TrackEvent(const AdjustConstants::TokenTable& table, const std::string& name) {
  const std::string* token = AdjustConstants::Find(table, name);
  if (!token) {
    LogError("no attribution token for the event " + name + "; it is not tracked");
    return;
  }
  engine::Services::Attribution().TrackEvent(engine::AttributionEvent(*token));
}

void AdjustWrapper::TrackToken(const std::string& token, const std::string& name) {
  if (token.empty()) {
    LogError("no attribution token for the event " + name + "; it is not tracked");
    return;
  }
  engine::Services::Attribution().TrackEvent(engine::AttributionEvent(token));
}

}  // namespace Korvel::Internal::Attribution
