#include "ads/ProbeAddress.h"

#include "platform/services/BuildSettings.h"

std::string ProbeAddress() {
  // Without settings there is nothing to reach; the probe then fails and reads as offline.
  if (!engine::BuildSettings::loaded()) return {};
  return engine::BuildSettings::Get().probeAddress;
}
