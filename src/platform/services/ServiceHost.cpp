/*
 * Builds the service simulators around one shared context and feeds them from a single settings
 * record. Configure loads the files, then hands each setting to the simulator that uses it. Each
 * frame, Update moves simulated time, then delivers queued callbacks, then runs the notifications.
 */
#include "platform/services/ServiceHost.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/ServiceError.h"
#include "platform/services/WallClock.h"

namespace engine {

ServiceHost::ServiceHost()
    : mediation_(context_),
      progression_(context_),
      eventAnalytics_(context_),
      profile_(context_),
      social_(context_),
      attribution_(context_),
      inGameAds_(context_),
      storeReview_(context_),
      notifications_(context_),
      tracking_(context_),
      web_(context_) {
  // The lambda keeps `this`, and the simulators keep a reference to `context_`, so the host must
  // stay at one address.
  mediation_.AddImpressionObserver([this](const AdInfo& info) { progression_.OnMediationImpression(info); });
  // With the default settings there is no revenue table and no record file until a host configures
  // them.
  Configure(settings_);
}

ServiceHost::~ServiceHost() = default;

ServiceHost& ServiceHost::Get() { return Engine::Current().GetSubsystem<ServiceHost>(); }

void ServiceHost::Configure(const ServiceSettings& settings) {
  // Everything that can fail is read first, so a bad file changes nothing.
  RevenueTable revenue = settings.revenueTablePath.empty() ? RevenueTable{}
                                                           : RevenueTable::Load(settings.revenueTablePath);
  notifications_.Open(settings.notificationsPath);
  if (!settings.outputFolder.empty()) {
    // With an error code, a failure surfaces as ServiceError instead of a filesystem exception; a
    // folder that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(settings.outputFolder, ec);
    if (ec) throw ServiceError("cannot create the output folder " + settings.outputFolder + ": " + ec.message());
    context_.recorder.WriteTo((std::filesystem::path(settings.outputFolder) / kRecordFileName).string());
  } else {
    context_.recorder.CloseFile();
  }

  settings_ = settings;
  // Reseeding restarts the sequence, so configuring again with the same seed repeats the same
  // draws.
  context_.random.Seed(settings.seed);
  context_.online = settings.online;
  mediation_.Configure(settings, std::move(revenue));
  progression_.SetRemoteConfigs(settings.remoteConfigs);
  eventAnalytics_.SetDependencyStatus(settings.dependencyStatus, settings.dependencyCheckFrames);
  storeReview_.Configure(settings);
  tracking_.SetAnswer(settings.trackingAnswer);
  web_.SetFrames(settings.probeFrames);
}

IWebRequests& ServiceHost::webRequests() {
  if (liveWeb_) return *liveWeb_;
  return web_;
}

void ServiceHost::Update() {
  // A simulated calendar moves with real time, as a phone's clock does while the game is paused.
  if (WallClock::simulated()) WallClock::Advance(std::chrono::duration<double>(Time::unscaledDeltaTime()));
  // Delivered after the clock moves, so callbacks that read the simulated date see this frame's
  // time.
  context_.queue.Deliver();
  notifications_.Update();
}

}  // namespace engine
