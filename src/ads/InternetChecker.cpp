/*
 * Starts a web request once the cool-down has passed and turns its result into an online flag and
 * a failure count.
 */
#include "ads/InternetChecker.h"

#include "ads/ProbeAddress.h"
#include "platform/core/Reflection.h"
#include "platform/services/Services.h"

using namespace engine;

void InternetChecker::FixedUpdate() {
  counter += Time::fixedDeltaTime();
  // The counter runs on during a probe, so with a 5 second cool-down one that takes 7 seconds is
  // followed by another on the next step.
  if (probeRunning_ || counter < coldownTime) return;
  StartProbe();
  counter = 0.f;
}

void InternetChecker::Update() {
  // No physics steps while the game is paused: the cool-down goes on in real time.
  if (Time::timeScale() != 0.f) return;
  counter += Time::unscaledDeltaTime();
  if (probeRunning_ || counter < coldownTime) return;
  StartProbe();
  counter = 0.f;
}

void InternetChecker::StartProbe() {
  probeRunning_ = true;
  Ref<InternetChecker> self(this);
  Services::WebRequests().Get(ProbeAddress()).OnCompleted([self](const WebRequest& request) {
    // The request may finish after the component is gone.
    if (!self) return;
    self->probeRunning_ = false;
    self->isInternetAvilable_ = request.error().empty();
    if (!self->isInternetAvilable_) ++self->failedProbes_;
  });
}

ENGINE_COMPONENT(InternetChecker) { Field("coldownTime", &InternetChecker::coldownTime); }
