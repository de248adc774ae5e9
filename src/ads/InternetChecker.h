#pragma once
// InternetChecker: probes a web address every few seconds of game time (one probe at a time) and
// says whether the last probe got through. Offline until the first probe completes.
//
// While the game is paused (the offline window stops time, and physics steps with it) it goes on
// probing on real time and counts the probes that failed, so that an offline spell the window
// caught first is still seen once the game runs again.
#include "platform/core/Core.h"
#include "platform/services/IWebRequests.h"

class InternetChecker : public engine::Component {
 public:
  // Configuration (scene data).
  float coldownTime = 5.f;

  void FixedUpdate() override;
  void Update() override;

  bool IsInternetAvilable() const { return isInternetAvilable_; }
  bool probeRunning() const { return probeRunning_; }
  // Probes that found no network, since the component was made.
  int failedProbes() const { return failedProbes_; }

 private:
  void StartProbe();

  bool isInternetAvilable_ = false;
  bool probeRunning_ = false;
  int failedProbes_ = 0;
  float counter = 0.f;
};
