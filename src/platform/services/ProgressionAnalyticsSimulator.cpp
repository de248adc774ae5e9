/*
 * Writes the progression SDK's calls to the shared recorder as named entries with fields. The
 * little state it keeps is the build version, the start-up and subscription flags, and the remote
 * values that lookups consult. Of these, only the subscription flag decides whether a call is
 * recorded; events are written whether or not Initialize has run.
 */
#include "platform/services/ProgressionAnalyticsSimulator.h"

namespace engine {

void ProgressionAnalyticsSimulator::ConfigureBuild(const std::string& version) {
  buildVersion_ = version;
  context_.recorder.Record(ServiceName::kProgression, "configure_build", {{"version", version}});
}

void ProgressionAnalyticsSimulator::Initialize() {
  initialized_ = true;
  context_.recorder.Record(ServiceName::kProgression, "initialize");
}

// Only opens the gate; the impressions themselves come in through OnMediationImpression.
void ProgressionAnalyticsSimulator::SubscribeMediationImpressions() {
  impressionsSubscribed_ = true;
  context_.recorder.Record(ServiceName::kProgression, "subscribe_mediation_impressions");
}

void ProgressionAnalyticsSimulator::OnMediationImpression(const AdInfo& info) {
  // Impressions that arrive before the subscription are dropped, not saved for later.
  if (!impressionsSubscribed_) return;
  context_.recorder.Record(ServiceName::kProgression, "impression",
                           {{"ad_format", AdFormatName(info.format)},
                            {"ad_unit", info.adUnitIdentifier},
                            {"network", info.networkName},
                            {"placement", info.placement},
                            {"revenue", info.revenue}});
}

void ProgressionAnalyticsSimulator::NewProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                        const std::string& progression2,
                                                        const std::string& progression3) {
  ServiceFields fields{{"status", ProgressionStatusName(status)}, {"progression1", progression1}};
  // The second and third levels are tested separately, so an empty second with a filled third
  // records progression1 and progression3 only.
  if (!progression2.empty()) fields.push_back({"progression2", progression2});
  if (!progression3.empty()) fields.push_back({"progression3", progression3});
  context_.recorder.Record(ServiceName::kProgression, "progression", std::move(fields));
}

void ProgressionAnalyticsSimulator::NewDesignEvent(const std::string& eventId) {
  context_.recorder.Record(ServiceName::kProgression, "design", {{"event_id", eventId}});
}

// A separate overload keeps "no value" distinct from 0: the other one writes no value field at
// all.
void ProgressionAnalyticsSimulator::NewDesignEvent(const std::string& eventId, double value) {
  context_.recorder.Record(ServiceName::kProgression, "design", {{"event_id", eventId}, {"value", value}});
}

void ProgressionAnalyticsSimulator::NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                                               const std::string& placement) {
  context_.recorder.Record(ServiceName::kProgression, "ad",
                           {{"action", AdActionName(action)},
                            {"ad_type", AdTypeName(type)},
                            {"network", sdkName},
                            {"placement", placement}});
}

std::string ProgressionAnalyticsSimulator::GetRemoteConfigsValueAsString(const std::string& key,
                                                                         const std::string& defaultValue) {
  // A key that is present counts as remote even if its value is empty; only a missing key falls
  // back to the default.
  auto it = remoteConfigs_.find(key);
  const bool remote = it != remoteConfigs_.end();
  std::string value = remote ? it->second : defaultValue;
  // The remote flag tells apart cases the value cannot: a remote "5" with default "5" reads the
  // same as a missing key.
  context_.recorder.Record(ServiceName::kProgression, "remote_config",
                           {{"key", key}, {"default", defaultValue}, {"value", value}, {"remote", remote}});
  return value;
}

}  // namespace engine
