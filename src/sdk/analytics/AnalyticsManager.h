#pragma once
// AnalyticsManager: starts the analytics providers in a fixed order (attribution, progression,
// social) and keeps the game's genre from the SDK settings.
#include <memory>
#include <vector>

#include "sdk/analytics/IAnalyticsProvider.h"
#include "sdk/scripts/KorvelSettings.h"

namespace Korvel::Internal::Analytics {

class AnalyticsManager {
 public:
  AnalyticsManager() = delete;

  static inline Scripts::GameGenre GameGenre = Scripts::GameGenre::Hypercasual;

  static void Initialize(const Scripts::KorvelSettings& settings);
  // Filled once, on first use.
  static const std::vector<std::unique_ptr<IAnalyticsProvider>>& Providers();
};

}  // namespace Korvel::Internal::Analytics
