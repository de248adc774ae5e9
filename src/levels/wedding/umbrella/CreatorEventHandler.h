#pragma once
// CreatorEventHandler: the umbrella level's "spawn the next object now" request. The player raises it
// when an object is dealt with; the spawn manager answers with the next one.
#include "platform/core/Event.h"

class CreatorEventHandler {
 public:
  CreatorEventHandler() = delete;
  using CreateObjectEvents = engine::Event<>;
  static inline CreateObjectEvents onCreateObject;
  static void RaiseOnCreateObject() { onCreateObject.Raise(); }
};
