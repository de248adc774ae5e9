#include "sdk/attribution/AdjustWrapper.h"

#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/Services.h"
#include "sdk/Korvel.h"

namespace Korvel::Internal::Attribution {
namespace {

// This launch's attribution session. The SDK drops events tracked before it is started, and the app
// open is tracked by a component that starts before the SDK's start-up reaches the attribution
// provider: such events wait here, in order, and go out right after the start.
struct AttributionSession : engine::Subsystem {
  static constexpr int kOrder = 810;
  bool started = false;
  std::vector<std::string> waiting;
};

AttributionSession& Session() { return engine::Engine::Current().GetSubsystem<AttributionSession>(); }

void Send(const std::string& token) {
  AttributionSession& session = Session();
  if (!session.started) {
    session.waiting.push_back(token);
    return;
  }
  engine::Services::Attribution().TrackEvent(engine::AttributionEvent(token));
}

}  // namespace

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
  AttributionSession& session = Session();
  if (session.started || config.appToken.empty()) return;
  session.started = true;
  for (const std::string& token : std::exchange(session.waiting, {}))
    engine::Services::Attribution().TrackEvent(engine::AttributionEvent(token));
}

void AdjustWrapper::TrackEvent(const AdjustConstants::TokenTable& table, const std::string& name) {
  const std::string* token = AdjustConstants::Find(table, name);
  if (!token) {
    LogError("no attribution token for the event " + name + "; it is not tracked");
    return;
  }
  Send(*token);
}

void AdjustWrapper::TrackToken(const std::string& token, const std::string& name) {
  if (token.empty()) {
    LogError("no attribution token for the event " + name + "; it is not tracked");
    return;
  }
  Send(token);
}

}  // namespace Korvel::Internal::Attribution
