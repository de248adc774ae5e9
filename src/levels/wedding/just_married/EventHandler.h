#pragma once
// JustMarried::EventHandler: the wedding walk's hub; an item passed announces whether it was right.
#include "platform/core/Event.h"

namespace JustMarried {

enum class ObjectType { Right = 0, Wrong = 1 };

class EventHandler {
 public:
  EventHandler() = delete;
  static inline engine::Event<bool> onPick;  // right
  static void RaiseOnPickItem(bool right) { onPick.Raise(right); }
};

}  // namespace JustMarried
