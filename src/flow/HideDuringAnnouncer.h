#pragma once
// HideDuringAnnouncer: keeps its objects (the settings button) switched off while the level announcer
// is up. The announcer holds game time at 0 until the first tap, and closing the settings window gives
// time back: opened over the announcer, it would start the level early.
#include <vector>

#include "platform/core/Core.h"

class HideDuringAnnouncer : public engine::Component {
 public:
  // Configuration (scene data).
  std::vector<engine::Ref<engine::GameObject>> _objects;

  // Whether the scene's announcer (if any) is still up.
  static bool AnnouncerUp();

  void Update() override;
};
