/*
 * Counts events and user profiles in one shared counter while recording each at once; a flush
 * records the total and starts over.
 */
#include "platform/services/ProfileAnalyticsSimulator.h"

namespace engine {

void ProfileAnalyticsSimulator::ReportEvent(const std::string& name, const ServiceFields& values) {
  ++buffered_;
  context_.recorder.Record(ServiceName::kProfile, "event", {{"name", name}, {"params", values}});
}

void ProfileAnalyticsSimulator::ReportUserProfile(const UserProfile& profile) {
  ++buffered_;
  context_.recorder.Record(ServiceName::kProfile, "user_profile", {{"attributes", profile.attributes()}});
}

void ProfileAnalyticsSimulator::SendEventsBuffer() {
  // Recorded before the reset: two events and one profile give 3, an empty buffer 0.
  context_.recorder.Record(ServiceName::kProfile, "send_events_buffer", {{"events", buffered_}});
  buffered_ = 0;
}

}  // namespace engine
