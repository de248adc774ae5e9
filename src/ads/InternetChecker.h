#pragma once
// InternetChecker: probes a web address every few seconds of game time (one probe at a time) and
// says whether the last probe got through. Offline until the first probe completes.
#include "platform/core/Core.h"
#include "platform/services/IWebRequests.h"

class InternetChecker : public engine::Component {
 public:
  // Configuration (scene data).
  float coldownTime = 5.f;

  void FixedUpdate() override;

  bool IsInternetAvilable() const { return isInternetAvilable_; }
  bool probeRunning() const { return probeRunning_; }

 private:
  void StartProbe();

  bool isInternetAvilable_ = false;
  bool probeRunning_ = false;
  float counter = 0.f;
};
