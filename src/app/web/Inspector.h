#pragma once
// Inspector: the play mode's look inside the running game, for the browser player. The scene tree of
// the live objects, one object's transform and every reflected field of every component (what the
// scene files configure), a field set from the page through the same reflection, and the colliders
// and triggers as shapes to draw as wireframes. Game thread only; objects are named by ObjectId.
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "app/web/WebGame.h"

namespace engine {
class GameObject;
}

namespace web {

// Every object of the loaded scenes, each parent before its children in hierarchy order, as JSON text:
// [{"id", "n" name, "a" active itself (0/1), "h" active in the hierarchy, "l" layer, "pa" parent id
// (absent at a root), "d" depth}].
std::string SceneTreeJson();

// One object as JSON text: "id", "n", "a", "h", "l", "tag", "path", "transform" (local "p" position,
// "r" rotation as Euler degrees, "s" scale) and "components": [{"i" index, "type", "on" (enabled,
// absent for a transform), "fields": [{"name", "type", "kind", "value", "edit" (whether the page may
// set it), "min", "max" (when bounded)}]}]. A value is what the field holds: numbers, strings and
// booleans as such, vectors and colours as arrays, an enum by its name, a reference by its object's
// name (null when empty), a record as an object of its fields, a list as an array (at most
// kListShown elements, "more" says how many were left out), a scene event as its call count.
std::string InspectJson(const engine::GameObject& go);
inline constexpr std::size_t kListShown = 32;
inline constexpr std::size_t kMaxEditedText = 1024;

// Sets a field of `go` from the page: `component` is the index in InspectJson's list ("transform" or
// 0 for the transform, whose fields are "p", "r" and "s"); `value` a number, a boolean, a string, an
// enum's name or an array of numbers for a vector or a colour. Refused with nothing changed: 404 for
// a component or field the object does not have, 400 for a field the page cannot set, a value of the
// wrong type, not finite, out of the field's range or of its type's.
CommandResult SetField(engine::GameObject& go, const nlohmann::json& component, const std::string& field,
                       const nlohmann::json& value);

// The colliders of the loaded scenes that are on in active objects, as JSON text:
// [{"id" object id, "k" Box, Sphere or Capsule, "p" world position, "q" world rotation, "c" centre in
// the object's frame (scaled), "e" box half extents, "r" radius, "h" capsule height, "dir" capsule axis,
// "tr" 1 for a trigger}].
std::string CollidersJson();

}  // namespace web
