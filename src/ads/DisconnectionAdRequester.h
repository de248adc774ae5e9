#pragma once
// DisconnectionAdRequester: asks the ad manager on its own object for every ad again, once, each time
// the connectivity watch beside it sees the device come back online (and once after start-up).
#include "platform/core/Core.h"

class IMediationAdManager;
class InternetChecker;

class DisconnectionAdRequester : public engine::Component {
 public:
  static inline const char* const kRequestedLog = "Ads was requested after network connect";

  void Start() override;
  void FixedUpdate() override;

  bool IsAdWasRequestedAfterDisconnect() const { return isAdWasRequestedAfterDisconnect_; }
  bool isConnectAfterDisconnect() const { return isConnectAfterDisconnect_; }

 private:
  IMediationAdManager* Manager() const;

  bool isAdWasRequestedAfterDisconnect_ = true;
  bool isConnectAfterDisconnect_ = false;
  int failedProbesSeen_ = 0;  // the checker's count at the last step: a rise is an offline spell
  engine::Ref<InternetChecker> checker_;
  engine::Ref<engine::Component> manager_;  // the component that implements IMediationAdManager
};
