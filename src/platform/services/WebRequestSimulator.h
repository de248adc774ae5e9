#pragma once
// WebRequestSimulator: web requests against the simulated network. A request completes a set number
// of frames later: with 200 when the network is up at that moment, with an error when it is down.
// Probes are not recorded: they run every few seconds and say nothing about the game.
#include "platform/services/IWebRequests.h"
#include "platform/services/ServiceContext.h"

namespace engine {

class WebRequestSimulator : public IWebRequests {
 public:
  static constexpr const char* kOfflineError = "Cannot resolve destination host";

  explicit WebRequestSimulator(ServiceContext& context) : context_(context) {}

  void SetFrames(int frames) { frames_ = frames; }
  int requestCount() const { return requests_; }
  const std::string& lastUrl() const { return lastUrl_; }

  // IWebRequests
  WebRequest Get(const std::string& url) override;

 private:
  ServiceContext& context_;
  int frames_ = 3;
  int requests_ = 0;
  std::string lastUrl_;
};

}  // namespace engine
