#pragma once
// OpenEventScript: tells the attribution SDK of every launch, and of launches on the day after the
// first one (day-1 retention: at least 24 and less than 48 hours after the first launch).
#include "platform/core/Core.h"

namespace Korvel::Internal::Scripts {

class OpenEventScript : public engine::Component {
 public:
  static constexpr const char* LAUNCH_DATE_KEY = "LaunchDate";

  void Start() override;
};

}  // namespace Korvel::Internal::Scripts
