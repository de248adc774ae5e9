/*
 * Adds up fixed-step time and starts a web request once the interval is reached and none is
 * pending; an empty error text on completion means online.
 */
#include "ads/InternetChecker.h"

#include "ads/ProbeAddress.h"
#include "platform/core/Reflection.h"
#include "platform/services/Services.h"

using namespace engine;

void InternetChecker::FixedUpdate() {
  counter += Time::fixedDeltaTime();
  // The counter keeps growing during a probe, so after one that outlasts the interval the next
  // starts at the following step.
  if (probeRunning_ || counter < coldownTime) return;
  StartProbe();
  counter = 0.f;
}

void InternetChecker::StartProbe() {
  probeRunning_ = true;
  Ref<InternetChecker> self(this);
  Services::WebRequests().Get(ProbeAddress()).OnCompleted([self](const WebRequest& request) {
    if (!self) return;
    self->probeRunning_ = false;
    self->isInternetAvilable_ = request.error().empty();
  });
}

ENGINE_COMPONENT(InternetChecker) { Field("coldownTime", &InternetChecker::coldownTime); }
