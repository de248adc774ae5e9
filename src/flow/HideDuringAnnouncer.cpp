/*
 * Polls the announcer every frame and gives the listed objects the opposite state; without an
 * announcer instance they are shown.
 */
#include "flow/HideDuringAnnouncer.h"

#include "flow/SettingInstaller.h"
#include "platform/core/Reflection.h"

bool HideDuringAnnouncer::AnnouncerUp() {
  return SettingInstaller::I && SettingInstaller::I->gameObject().activeInHierarchy();
}

void HideDuringAnnouncer::Update() {
  const bool show = !AnnouncerUp();
  // Only objects in the wrong state are switched.
  for (const auto& go : _objects)
    if (go && go->activeSelf() != show) go->SetActive(show);
}

ENGINE_COMPONENT(HideDuringAnnouncer) { Field("_objects", &HideDuringAnnouncer::_objects); }
