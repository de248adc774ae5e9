/*
 * Records haptic pulses and answers queries about them. Every call goes through Record(), which
 * picks the current engine's record or, with no engine, one shared by the process. Each pulse
 * updates both the recent list and a per-kind counter, so counts stay right after old pulses leave
 * the list.
 */
#include "platform/render/Haptics.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/core/RecentRecord.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Time.h"

namespace engine {
namespace {
// The record lives with the engine, so each run (and each test) starts empty.
struct PulseRecord {
  RecentRecord<HapticPulse> recent;
  // Sized from the last enumerator, Selection (6), giving 7 counters; a kind added after it would
  // index past the end.
  std::array<int, static_cast<std::size_t>(HapticKind::Selection) + 1> byKind{};
};

struct HapticsRecord : Subsystem {
  static constexpr int kOrder = 900;
  PulseRecord record;
};

PulseRecord& Record() {
  // Looked up on each call rather than cached, since the current engine can change between runs.
  if (Engine* e = Engine::TryCurrent()) return e->GetSubsystem<HapticsRecord>().record;
  static PulseRecord outsideEngine;
  return outsideEngine;
}
}  // namespace

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Light: return "light";
    case HapticKind::Medium: return "medium";
    case HapticKind::Heavy: return "heavy";
    case HapticKind::Success: return "success";
    case HapticKind::Warning: return "warning";
    case HapticKind::Failure: return "failure";
    case HapticKind::Selection: return "selection";
  }
  // Reached only by a value outside the enum.
  return "light";
}

void Haptics::Pulse(HapticKind kind) {
  PulseRecord& r = Record();
  r.recent.push_back({kind, Time::timeAsDouble(), Time::frameCount()});
  ++r.byKind[static_cast<std::size_t>(kind)];
}

const std::vector<HapticPulse>& Haptics::pulses() { return Record().recent.items(); }

int Haptics::Count(HapticKind kind) { return Record().byKind[static_cast<std::size_t>(kind)]; }

int Haptics::Total() { return static_cast<int>(Record().recent.total()); }

// Assigning a fresh record resets the list, its total and the per-kind counts together.
void Haptics::Clear() { Record() = PulseRecord{}; }

}  // namespace engine
