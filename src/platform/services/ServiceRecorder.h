#pragma once
// ServiceRecorder: the one record of every call the game makes on an outside service (and of every
// callback a simulator delivers), in order, with the frame and game time it happened at. In a run it
// also writes each entry as one JSON line to a file as it happens, so a crash loses nothing written.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ServiceValue.h"

namespace engine {

// The `service` names of the record.
namespace ServiceName {
inline constexpr const char* kProgression = "progression";
inline constexpr const char* kEvent = "event";
inline constexpr const char* kProfile = "profile";
inline constexpr const char* kSocial = "social";
inline constexpr const char* kAttribution = "attribution";
inline constexpr const char* kMediation = "mediation";
inline constexpr const char* kNotifications = "notifications";
inline constexpr const char* kReview = "review";
inline constexpr const char* kInGameAds = "ingame_ads";
inline constexpr const char* kTracking = "tracking";
}  // namespace ServiceName

struct ServiceCall {
  std::int64_t frame = 0;
  double time = 0.0;  // game seconds
  std::string service;
  std::string call;
  ServiceFields fields;  // the call's own fields, in the order given
  // The named field; null when the call has none of that name.
  const ServiceValue* Field(std::string_view name) const { return FindField(fields, name); }
};

class ServiceRecorder {
 public:
  ServiceRecorder();
  ~ServiceRecorder();
  ServiceRecorder(const ServiceRecorder&) = delete;
  ServiceRecorder& operator=(const ServiceRecorder&) = delete;

  // From now on every entry is also written to `path` as a JSON line; the file is started afresh
  // (a run's record). Throws ServiceError naming the file when it cannot be opened.
  void WriteTo(const std::string& path);
  // Stops writing to the file (the in-memory record goes on).
  void CloseFile();
  const std::string& filePath() const { return path_; }

  void Record(std::string service, std::string call, ServiceFields fields = {});

  const std::vector<ServiceCall>& calls() const { return calls_; }
  // The entries of one service, optionally of one call name, in order.
  std::vector<ServiceCall> Calls(std::string_view service, std::string_view call = {}) const;
  void Clear() { calls_.clear(); }

  // One entry as the JSON line of the file: frame, time, service, call, then the call's fields.
  static std::string ToJsonLine(const ServiceCall& call);

 private:
  std::vector<ServiceCall> calls_;
  std::unique_ptr<std::ofstream> file_;
  std::string path_;
  bool writeFailed_ = false;
};

}  // namespace engine
