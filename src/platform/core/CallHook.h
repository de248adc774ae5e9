#pragma once
// CallHook: runs one engine callback of a component. A hook that throws is logged and the frame goes
// on, as the phone's engine does; every part of the engine that calls game code goes through here.
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"

namespace engine {

template <class F>
void CallHook(const Component& c, const char* hook, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogError(Str("exception in ", hook, " of '", c.name(), "': ", e.what()));
  } catch (...) {
    Debug::LogError(Str("exception in ", hook, " of '", c.name(), "'"));
  }
}

}  // namespace engine
