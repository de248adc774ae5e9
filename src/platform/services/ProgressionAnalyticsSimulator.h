#pragma once
// ProgressionAnalyticsSimulator: records every call of the progression-analytics SDK; remote values
// are the ones the host set, the caller's default otherwise. Once subscribed to the mediation SDK's
// impressions it records each paid impression itself, as the real SDK reports them.
#include <map>
#include <string>

#include "platform/services/IMediation.h"
#include "platform/services/IProgressionAnalytics.h"
#include "platform/services/ServiceContext.h"

namespace engine {

class ProgressionAnalyticsSimulator : public IProgressionAnalytics {
 public:
  explicit ProgressionAnalyticsSimulator(ServiceContext& context) : context_(context) {}

  void SetRemoteConfigs(std::map<std::string, std::string> values) { remoteConfigs_ = std::move(values); }
  void SetRemoteConfig(const std::string& key, const std::string& value) { remoteConfigs_[key] = value; }
  bool initialized() const { return initialized_; }
  const std::string& buildVersion() const { return buildVersion_; }
  // Called by the mediation simulator for every paid impression.
  void OnMediationImpression(const AdInfo& info);

  // IProgressionAnalytics
  void ConfigureBuild(const std::string& version) override;
  void Initialize() override;
  void SubscribeMediationImpressions() override;
  void NewProgressionEvent(ProgressionStatus status, const std::string& progression1,
                           const std::string& progression2 = "", const std::string& progression3 = "") override;
  void NewDesignEvent(const std::string& eventId) override;
  void NewDesignEvent(const std::string& eventId, double value) override;
  void NewAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) override;
  std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) override;

 private:
  ServiceContext& context_;
  std::map<std::string, std::string> remoteConfigs_;
  std::string buildVersion_;
  bool initialized_ = false;
  bool impressionsSubscribed_ = false;
};

}  // namespace engine
