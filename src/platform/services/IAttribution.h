#pragma once
// IAttribution: the attribution SDK: started from a configuration, then events tracked by token.
#include <optional>
#include <string>

#include "platform/services/ServiceValue.h"

namespace engine {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Sandbox;
  bool allowSuppressLogLevel = false;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  bool preinstallTracking = false;
};

struct AttributionEvent {
  explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
  void SetRevenue(double amount, std::string currencyCode) {
    revenue = amount;
    currency = std::move(currencyCode);
  }
  void AddCallbackParameter(const std::string& key, const std::string& value) {
    callbackParameters.push_back({key, value});
  }

  std::string token;
  std::optional<double> revenue;
  std::string currency;
  ServiceFields callbackParameters;
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  // May be called again (the game starts it again on every resume).
  virtual void Start(const AttributionConfig& config) = 0;
  virtual void TrackEvent(const AttributionEvent& event) = 0;
};

}  // namespace engine
