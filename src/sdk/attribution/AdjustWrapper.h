#pragma once
// AdjustWrapper: starts the attribution SDK with the build's app token, and tracks events by name
// through the token tables of AdjustConstants.
#include <string>

#include "sdk/attribution/AdjustConstants.h"

namespace Korvel::Internal::Attribution {

class AdjustWrapper {
 public:
  AdjustWrapper() = delete;
  static constexpr const char* kServiceName = "Adjust";

  static void Initialize();
  // Called at start-up and on every resume.
  static void StartAdjust();

  // Tracks the event whose token `table` holds under `name`; before the SDK has started in this launch
  // it waits for the start. A name without a token logs an error naming it and tracks nothing.
  static void TrackEvent(const AdjustConstants::TokenTable& table, const std::string& name);
  // Tracks a token as it is (StartAppEventId, Retention); an empty one logs an error naming `name`.
  static void TrackToken(const std::string& token, const std::string& name);
};

}  // namespace Korvel::Internal::Attribution
