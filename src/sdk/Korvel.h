#pragma once
// Korvel: the publisher's in-house SDK. Its parts live in the Korvel::Internal namespaces, one folder
// each: scripts (start-up, settings, milestones), analytics, attribution, tracking_authorization and
// notifications.
#include <cctype>
#include <string>
#include <string_view>

#include "platform/core/Debug.h"

namespace Korvel {

inline constexpr const char* Version = "1.5.0";
// The notification-time setting that turns local notifications off (any letter case).
inline constexpr const char* SkipTag = "skip";
// Every SDK log line begins with this.
inline constexpr const char* LogPrefix = "[Korvel SDK] ";

// The SDK's log lines. They never carry a key or token of the build settings.
inline void Log(std::string_view text) { engine::Debug::Log(std::string(LogPrefix).append(text)); }
inline void LogWarning(std::string_view text) { engine::Debug::LogWarning(std::string(LogPrefix).append(text)); }
inline void LogError(std::string_view text) { engine::Debug::LogError(std::string(LogPrefix).append(text)); }

// ASCII lower case, for the SDK's case-blind comparisons of settings and format names.
inline std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace Korvel
