#include "platform/render/Haptics.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Time.h"

namespace engine {
namespace {
// The record lives with the engine, so each run (and each test) starts empty.
struct HapticsRecord : Subsystem {
  static constexpr int kOrder = 900;
  std::vector<HapticPulse> pulses;
};

std::vector<HapticPulse>& Record() {
  if (Engine* e = Engine::TryCurrent()) return e->GetSubsystem<HapticsRecord>().pulses;
  static std::vector<HapticPulse> outsideEngine;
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
  return "light";
}

void Haptics::Pulse(HapticKind kind) { Record().push_back({kind, Time::timeAsDouble(), Time::frameCount()}); }

const std::vector<HapticPulse>& Haptics::pulses() { return Record(); }

int Haptics::Count(HapticKind kind) {
  const auto& r = Record();
  return static_cast<int>(std::count_if(r.begin(), r.end(), [kind](const HapticPulse& p) { return p.kind == kind; }));
}

void Haptics::Clear() { Record().clear(); }

}  // namespace engine
