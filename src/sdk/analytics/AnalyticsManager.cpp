/*
 * Builds the list of analytics providers on first use and starts them in list order, then stores
 * the genre from the settings.
 */
#include "sdk/analytics/AnalyticsManager.h"

#include "sdk/analytics/AnalyticsProviders.h"

namespace Korvel::Internal::Analytics {

const std::vector<std::unique_ptr<IAnalyticsProvider>>& AnalyticsManager::Providers() {
  // A lambda fills the list because unique_ptr cannot be copied out of an initializer list.
  static const std::vector<std::unique_ptr<IAnalyticsProvider>> _analyticsProviders = [] {
    std::vector<std::unique_ptr<IAnalyticsProvider>> list;
    list.push_back(std::make_unique<AdjustAnalyticsProvider>());
    list.push_back(std::make_unique<GameAnalyticsProvider>());
    list.push_back(std::make_unique<FacebookAnalyticsProvider>());
    return list;
  }();
  return _analyticsProviders;
}

void AnalyticsManager::Initialize(const Scripts::KorvelSettings& settings) {
  for (const auto& provider : Providers()) provider->Initialize();
  // Stored after the providers start, so during the first start GameGenre still holds its default.
  GameGenre = settings.gameGenre;
}

}  // namespace Korvel::Internal::Analytics
