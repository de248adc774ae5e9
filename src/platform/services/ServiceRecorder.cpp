/*
 * Keeps service calls in memory, stamped with frame and game time, and mirrors them to a file of
 * JSON lines while one is open. WriteTo and CloseFile change only the file side, so a file holds
 * just the entries recorded after it was opened. A failed write stops the mirroring until the next
 * successful WriteTo clears the flag.
 */
#include "platform/services/ServiceRecorder.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/services/ServiceError.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Nested fields become nested objects by recursion, and ordered_json keeps their order. If a name
// occurs twice, the last value wins in the first one's place.
Json ToJson(const ServiceValue& v) {
  switch (v.kind()) {
    case ServiceValue::Kind::Null: return nullptr;
    case ServiceValue::Kind::Bool: return v.AsBool();
    case ServiceValue::Kind::Int: return v.AsInt();
    case ServiceValue::Kind::Number: return v.AsNumber();
    case ServiceValue::Kind::Text: return v.AsText();
    case ServiceValue::Kind::Fields: {
      Json object = Json::object();
      for (const ServiceField& f : v.AsFields()) object[f.name] = ToJson(f.value);
      return object;
    }
  }
  return nullptr;
}

}  // namespace

ServiceRecorder::ServiceRecorder() = default;
ServiceRecorder::~ServiceRecorder() = default;

void ServiceRecorder::WriteTo(const std::string& path) {
  // Opened into a local first, so a failed open leaves the current file, path and flag as they
  // were.
  auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file) throw ServiceError("cannot write the service record to " + path);
  file_ = std::move(file);
  path_ = path;
  writeFailed_ = false;
}

void ServiceRecorder::CloseFile() {
  file_.reset();
  path_.clear();
}

void ServiceRecorder::Record(std::string service, std::string call, ServiceFields fields) {
  ServiceCall entry{Time::frameCount(), Time::timeAsDouble(), std::move(service), std::move(call), std::move(fields)};
  if (file_ && !writeFailed_) {
    *file_ << ToJsonLine(entry) << '\n';
    // Flushing pushes the line out now, so the check below notices a write error at this entry and
    // not at some later one.
    file_->flush();
    if (!*file_) {
      // Said once: the game goes on, the in-memory record stays whole.
      writeFailed_ = true;
      Debug::LogError("cannot write the service record to " + path_ + "; later calls are kept in memory only");
    }
  }
  // Moved only here because the JSON line above is built from the entry.
  calls_.push_back(std::move(entry));
}

std::vector<ServiceCall> ServiceRecorder::Calls(std::string_view service, std::string_view call) const {
  std::vector<ServiceCall> out;
  // An empty call name matches every call of the service. The result holds copies, so it outlives
  // Clear.
  for (const ServiceCall& c : calls_)
    if (c.service == service && (call.empty() || c.call == call)) out.push_back(c);
  return out;
}

std::string ServiceRecorder::ToJsonLine(const ServiceCall& call) {
  Json line = Json::object();
  line["frame"] = call.frame;
  line["time"] = call.time;
  line["service"] = call.service;
  line["call"] = call.call;
  // Fields sit beside the four fixed keys, not under a key of their own, so a field named "time"
  // would replace the stamp in the line.
  for (const ServiceField& f : call.fields) line[f.name] = ToJson(f.value);
  // Replace invalid UTF-8 rather than throw: a typed name must not stop the game.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
