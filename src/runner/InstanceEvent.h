#pragma once
// InstanceEvent: an event that belongs to one component instance. A copy of the component (a prefab
// copy, Instantiate) starts with no listeners: whoever listened to the original did not ask for the copy.
#include "platform/core/Event.h"

template <class... Args>
class InstanceEvent : public engine::Event<Args...> {
 public:
  InstanceEvent() = default;
  InstanceEvent(const InstanceEvent&) {}
  InstanceEvent& operator=(const InstanceEvent&) { return *this; }
};
