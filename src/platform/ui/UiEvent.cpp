/*
 * Delivers a widget event to its scene listeners, choosing an argument for each call. An event
 * without a value goes straight to SceneEvent::Invoke. Otherwise a fixed argument from scene data
 * wins, and the event's value fills in where there is none. Game objects are handled apart, and
 * other targets are looked up by method name in the type registry.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
namespace {
bool Accepts(MethodDesc::Arg kind, const SceneArg& value) {
  switch (kind) {
    case MethodDesc::Arg::Bool: return std::holds_alternative<bool>(value);
    case MethodDesc::Arg::Int: return std::holds_alternative<int>(value);
    case MethodDesc::Arg::Float: return std::holds_alternative<float>(value);
    case MethodDesc::Arg::String: return std::holds_alternative<std::string>(value);
    default: return false;
  }
}
}  // namespace

void InvokeSceneCalls(const SceneEvent& event, const SceneArg& dynamic) {
  if (std::holds_alternative<std::monostate>(dynamic)) {
    event.Invoke();
    return;
  }
  const std::vector<SceneCall> snapshot = event.calls;  // a call may change the list
  for (const SceneCall& call : snapshot) {
    Object* target = call.target.get();
    if (!target) continue;  // a destroyed listener is skipped
    // An empty argument in scene data marks the listener as wanting the event's own value.
    const bool useDynamic = std::holds_alternative<std::monostate>(call.arg);
    if (auto* go = dynamic_cast<GameObject*>(target)) {
      if (call.method == "SetActive") {
        const SceneArg& a = useDynamic ? dynamic : call.arg;
        go->SetActive(std::holds_alternative<bool>(a) && std::get<bool>(a));
      } else {
        Debug::LogError(Str("scene event: game object '", go->name(), "' has no method '", call.method, "'"));
      }
      continue;
    }
    const TypeInfo* info = TypeRegistry::FindFor(*target);
    const MethodDesc* m = info ? info->FindMethod(call.method) : nullptr;
    if (!m) {
      Debug::LogError(Str("scene event: ", info ? info->name : "object", " has no method '", call.method, "'"));
      continue;
    }
    // The kinds must match exactly: an int value is not converted for a Float method, which then
    // receives the empty call.arg instead.
    m->invoke(*target, useDynamic && Accepts(m->arg, dynamic) ? dynamic : call.arg);
  }
}

}  // namespace engine
