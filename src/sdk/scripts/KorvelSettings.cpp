/*
 * Loads the SDK's settings asset and registers the names that tie data entries to its fields and
 * to the genre values.
 */
#include "sdk/scripts/KorvelSettings.h"

#include "platform/content/AssetDatabase.h"
#include "platform/core/Reflection.h"

namespace Korvel::Internal::Scripts {

KorvelSettings* KorvelSettings::Load() {
  auto& db = engine::content::AssetDatabase::Current();
  // Testing for the file first turns an absent one into null; a file that is present but broken
  // still reaches Load and throws there.
  if (!engine::content::AssetDatabase::FileExists(db.AssetFile(SETTING_RESOURCES_PATH))) return nullptr;
  return db.Load<KorvelSettings>(SETTING_RESOURCES_PATH);
}

ENGINE_ENUM(GameGenre) {
  Value("Hypercasual", GameGenre::Hypercasual);
  Value("Idle", GameGenre::Idle);
}

ENGINE_ASSET(KorvelSettings) {
  Field("pushNotificationTime", &KorvelSettings::pushNotificationTime);
  Field("gameGenre", &KorvelSettings::gameGenre);
  Field("androidAnalyticsKey", &KorvelSettings::androidAnalyticsKey);
  Field("iosAnalyticsKey", &KorvelSettings::iosAnalyticsKey);
  Field("socialAppId", &KorvelSettings::socialAppId);
}

}  // namespace Korvel::Internal::Scripts
