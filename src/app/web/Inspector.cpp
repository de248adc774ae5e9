/*
 * Turns the live objects of the loaded scenes into JSON for the page, and writes single values
 * back into them. The reading side walks the hierarchy or one object's components and lets the
 * type descriptions drive a recursive conversion, so a component needs only to be registered to be
 * shown. The writing side finds the field through the same descriptions, checks the whole value
 * first and only then stores it, so a refusal leaves the object as it was. Both sides share the
 * component's index in the object's list and the rule for which kinds can be edited. No state is
 * kept between calls: each one reads the objects as they are at that moment.
 */
#include "app/web/Inspector.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <limits>

#include "app/host/HostRecorder.h"
#include "app/web/SceneView.h"
#include "app/web/WebGameParts.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace web {
using detail::Dump;
using detail::Refused;
using engine::FieldKind;
using engine::GameObject;
using nlohmann::json;

namespace {

// A transform the page moves stays where physics and the camera still make sense.
constexpr double kTransformLimit = 1e6;

// Rounds to three decimals, so 1.23456 becomes 1.235. NaN and infinity become 0, because JSON has
// no way to write them.
double Round(double v) { return std::isfinite(v) ? std::round(v * 1000.0) / 1000.0 : 0.0; }
json Vec(std::initializer_list<float> v) {
  json out = json::array();
  for (float f : v) out.push_back(Round(f));
  return out;
}

// Picks the cast by the type's kind, so `at` must point at a live value of exactly that type.
// Records and lists call it again for their parts. Single floats and doubles keep their full
// precision and become null when not finite, while vector parts go through Round and become 0
// instead.
json Value(const engine::TypeDesc& type, const void* at) {
  switch (type.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(at);
    case FieldKind::Int: return *static_cast<const int*>(at);
    case FieldKind::Int64: return *static_cast<const std::int64_t*>(at);
    case FieldKind::Float: {
      const float f = *static_cast<const float*>(at);
      return std::isfinite(f) ? json(f) : json(nullptr);
    }
    case FieldKind::Double: {
      const double d = *static_cast<const double*>(at);
      return std::isfinite(d) ? json(d) : json(nullptr);
    }
    case FieldKind::String: return *static_cast<const std::string*>(at);
    case FieldKind::Enum: {
      const int v = type.enumGet(at);
      // The first name with the held value wins. A value that no name covers is shown as its bare
      // number, which Write does not take back, since it accepts names only.
      for (const auto& [name, value] : type.enumValues)
        if (value == v) return name;
      return v;
    }
    case FieldKind::Vector2: {
      const auto& v = *static_cast<const engine::Vector2*>(at);
      return Vec({v.x, v.y});
    }
    case FieldKind::Vector3: {
      const auto& v = *static_cast<const engine::Vector3*>(at);
      return Vec({v.x, v.y, v.z});
    }
    case FieldKind::Vector4: {
      const auto& v = *static_cast<const engine::Vector4*>(at);
      return Vec({v.x, v.y, v.z, v.w});
    }
    case FieldKind::Quaternion: {
      const auto& q = *static_cast<const engine::Quaternion*>(at);
      return Vec({q.x, q.y, q.z, q.w});
    }
    case FieldKind::Color: {
      const auto& c = *static_cast<const engine::Color*>(at);
      return Vec({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Ref: {
      const engine::Object* o = type.refGet(at);
      return o ? json(o->GetName()) : json(nullptr);
    }
    case FieldKind::Record: {
      json out = json::object();
      // Each field's address is worked out from the start of this record, so nested records need
      // no special care. The const_cast is there because address takes a mutable pointer; the
      // value is only read.
      for (const engine::FieldDesc& f : type.fields) out[f.name] = Value(*f.type, f.address(const_cast<void*>(at)));
      return out;
    }
    case FieldKind::List: {
      json out = json::array();
      const std::size_t n = type.listSize(at);
      for (std::size_t i = 0; i < n && i < kListShown; ++i)
        out.push_back(Value(*type.element, type.listAt(const_cast<void*>(at), i)));
      // The note about the rest is one more array entry, an object among the values: a list of 40
      // gives 32 elements and then {"more": 8}.
      if (n > kListShown) out.push_back({{"more", n - kListShown}});
      return out;
    }
    case FieldKind::SceneEvent: return {{"calls", static_cast<const engine::SceneEvent*>(at)->calls.size()}};
  }
  return nullptr;
}

const char* KindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int:
    case FieldKind::Int64: return "int";
    case FieldKind::Float:
    case FieldKind::Double: return "number";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return "enum";
    case FieldKind::Vector2:
    case FieldKind::Vector3:
    case FieldKind::Vector4:
    case FieldKind::Color: return "vector";
    case FieldKind::Quaternion: return "quaternion";
    case FieldKind::List: return "list";
    case FieldKind::Ref: return "ref";
    case FieldKind::Record: return "record";
    case FieldKind::SceneEvent: return "event";
  }
  return "?";
}

// How many floats a kind is made of when the page sends it as an array, and 0 for a kind that is
// not set that way. Quaternion is left at 0 on purpose of the callers' tests: it is shown, but
// neither Editable nor Write accepts it.
std::size_t NumberCount(FieldKind k) {
  switch (k) {
    case FieldKind::Vector2: return 2;
    case FieldKind::Vector3: return 3;
    case FieldKind::Vector4:
    case FieldKind::Color: return 4;
    default: return 0;
  }
}

// Must agree with the kinds Write can store: InspectJson sends this answer to the page as "edit",
// and SetField refuses by it. A kind added here needs its case in Write or a count in NumberCount.
bool Editable(FieldKind k) {
  switch (k) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Int64:
    case FieldKind::Float:
    case FieldKind::Double:
    case FieldKind::String:
    case FieldKind::Enum: return true;
    default: return NumberCount(k) > 0;
  }
}

// Words a range for a refusal, leaving out an infinite end: 0.5 and infinity give "at least 0.5".
// At least one end has to be finite, or the last branch would name an infinite maximum.
std::string RangeText(double lo, double hi) {
  auto n = [](double v) { return Dump(json(v)); };
  if (lo > -std::numeric_limits<double>::infinity() && hi < std::numeric_limits<double>::infinity())
    return "from " + n(lo) + " to " + n(hi);
  return lo > -std::numeric_limits<double>::infinity() ? "at least " + n(lo) : "at most " + n(hi);
}

// Reads `count` finite numbers within ±limit into `out`, or says why not.
std::string Numbers(const json& v, std::size_t count, double limit, float* out) {
  if (!v.is_array() || v.size() != count) return "expected " + std::to_string(count) + " numbers";
  for (std::size_t i = 0; i < count; ++i) {
    // Numbers are stored as they are read, so [1, 2, "x"] has already filled two places of `out`
    // when it is refused. Callers therefore pass a local array and copy from it only after an
    // empty answer.
    if (!v[i].is_number() || !std::isfinite(v[i].get<double>()))
      return "expected " + std::to_string(count) + " numbers";
    // Compared as a double, before the cast: with a limit of at most FLT_MAX the narrowed float
    // stays finite.
    if (std::fabs(v[i].get<double>()) > limit) return "a number beyond ±" + Dump(json(limit));
    out[i] = static_cast<float>(v[i].get<double>());
  }
  return "";
}

// Writes `v` into the field at `at`, or says why it cannot (the field keeps its value).
std::string Write(const engine::FieldDesc& f, void* at, const json& v) {
  const engine::TypeDesc& type = *f.type;
  // Both ends belong to the range: with bounds 0 and 10, 10 passes and 10.5 does not. The test is
  // a negated "inside", so a NaN would be refused too.
  auto inRange = [&](double n) -> std::string {
    if (f.bounded() && !(n >= f.min && n <= f.max)) return f.name + " must be " + RangeText(f.min, f.max);
    return "";
  };
  switch (type.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return f.name + " is true or false";
      *static_cast<bool*>(at) = v.get<bool>();
      return "";
    // JSON's 3.0 is held as a floating number and is refused here, although its value is whole.
    case FieldKind::Int:
    case FieldKind::Int64: {
      const bool wide = type.kind == FieldKind::Int64;
      const double lo = wide ? static_cast<double>(std::numeric_limits<std::int64_t>::min())
                             : std::numeric_limits<int>::min();
      const double hi = wide ? static_cast<double>(std::numeric_limits<std::int64_t>::max())
                             : std::numeric_limits<int>::max();
      if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)))
        return f.name + " is a whole number " + RangeText(lo, hi);
      const std::int64_t n = v.get<std::int64_t>();
      // Catches the low side for an int field: -3000000000 is not held as unsigned, so it passes
      // the test above and must be stopped before the narrowing cast.
      if (static_cast<double>(n) < lo || static_cast<double>(n) > hi)
        return f.name + " is a whole number " + RangeText(lo, hi);
      if (std::string why = inRange(static_cast<double>(n)); !why.empty()) return why;
      // The store has to match the field's width; writing 64 bits into an int would overwrite what
      // lies after it.
      if (wide)
        *static_cast<std::int64_t*>(at) = n;
      else
        *static_cast<int*>(at) = static_cast<int>(n);
      return "";
    }
    case FieldKind::Float:
    case FieldKind::Double: {
      const bool single = type.kind == FieldKind::Float;
      if (!v.is_number() || !std::isfinite(v.get<double>())) return f.name + " is a finite number";
      const double n = v.get<double>();
      // A double such as 1e39 is finite but does not fit a float, so it is refused for a Float
      // field and accepted for a Double one, if the field's own bounds allow it.
      if (single && std::fabs(n) > FLT_MAX) return f.name + " is a number " + RangeText(-FLT_MAX, FLT_MAX);
      if (std::string why = inRange(n); !why.empty()) return why;
      if (single)
        *static_cast<float*>(at) = static_cast<float>(n);
      else
        *static_cast<double*>(at) = n;
      return "";
    }
    case FieldKind::String:
      // The limit counts bytes of UTF-8, not characters, so accented text reaches it with fewer
      // letters.
      if (!v.is_string() || v.get_ref<const std::string&>().size() > kMaxEditedText)
        return f.name + " is a string of at most " + std::to_string(kMaxEditedText) + " bytes";
      *static_cast<std::string*>(at) = v.get<std::string>();
      return "";
    case FieldKind::Enum: {
      std::string names;
      // The names are gathered while searching, so when none matches the refusal can list them all
      // without a second pass.
      for (const auto& [name, value] : type.enumValues) {
        if (v.is_string() && v.get_ref<const std::string&>() == name) {
          type.enumSet(at, value);
          return "";
        }
        names += (names.empty() ? "" : ", ") + name;
      }
      return f.name + " is one of " + names;
    }
    default: break;
  }
  const std::size_t count = NumberCount(type.kind);
  if (count == 0) return f.name + " (" + type.name + ") cannot be set from the page";
  // Four is the largest count NumberCount returns; a longer vector kind would need more room here.
  float numbers[4];
  if (std::string why = Numbers(v, count, FLT_MAX, numbers); !why.empty()) return f.name + ": " + why;
  // The field's one range applies to every part: with a maximum of 1, [0.5, 1, 2] is refused for
  // its last number. All parts are checked before the copy, so a vector is never half written.
  for (std::size_t i = 0; i < count; ++i)
    if (std::string why = inRange(numbers[i]); !why.empty()) return why;
  // Relies on the vector and colour types being plain consecutive floats in the order Value lists
  // them.
  std::copy(numbers, numbers + count, static_cast<float*>(at));
  return "";
}

// Adds the object before going down to its children, which is what puts parents first in the flat
// array. Inactive objects are included, with "a" and "h" telling them apart.
void Tree(const GameObject& go, const GameObject* parent, int depth, json& out) {
  json o = {
      {"id", ObjectId(go)}, {"n", go.name()}, {"a", go.activeSelf() ? 1 : 0}, {"h", go.activeInHierarchy() ? 1 : 0},
      {"l", go.layer()},    {"d", depth}};
  if (parent) o["pa"] = ObjectId(*parent);
  out.push_back(std::move(o));
  for (const auto& child : go.children()) Tree(*child, &go, depth + 1, out);
}

void Colliders(const GameObject& go, json& out) {
  // Nothing below an inactive object can be active in the hierarchy, so the whole branch is
  // dropped.
  if (!go.activeInHierarchy()) return;
  for (engine::Collider* c : go.GetComponents<engine::Collider>()) {
    // Skips this collider only; the object's other colliders and its children are still visited.
    // An object with two enabled colliders gives two entries with the same id.
    if (!c->enabled()) continue;
    const engine::ColliderShape s = c->shape();
    const engine::Vector3 p = go.transform().position();
    const engine::Quaternion q = go.transform().rotation();
    json o = {{"id", ObjectId(go)},
              {"p", Vec({p.x, p.y, p.z})},
              {"q", Vec({q.x, q.y, q.z, q.w})},
              {"c", Vec({s.center.x, s.center.y, s.center.z})}};
    switch (s.kind) {
      case engine::ColliderShape::Kind::Box:
        o["k"] = "Box";
        o["e"] = Vec({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
        break;
      case engine::ColliderShape::Kind::Sphere:
        o["k"] = "Sphere";
        o["r"] = Round(s.radius);
        break;
      case engine::ColliderShape::Kind::Capsule:
        o["k"] = "Capsule";
        o["r"] = Round(s.radius);
        o["h"] = Round(s.height);
        o["dir"] = s.direction;
        break;
    }
    if (c->isTrigger) o["tr"] = 1;
    out.push_back(std::move(o));
  }
  for (const auto& child : go.children()) Colliders(*child, out);
}

}  // namespace

// All roots share one flat array, so the page rebuilds the nesting from "pa" and "d".
std::string SceneTreeJson() {
  json out = json::array();
  for (const GameObject* root : engine::detail::LoadedRoots()) Tree(*root, nullptr, 0, out);
  return Dump(out);
}

std::string CollidersJson() {
  json out = json::array();
  for (const GameObject* root : engine::detail::LoadedRoots()) Colliders(*root, out);
  return Dump(out);
}

std::string InspectJson(const GameObject& go) {
  const engine::Transform& t = go.transform();
  const engine::Vector3 p = t.localPosition(), r = t.localEulerAngles(), s = t.localScale();
  json o = {{"id", ObjectId(go)},
            {"n", go.name()},
            {"a", go.activeSelf() ? 1 : 0},
            {"h", go.activeInHierarchy() ? 1 : 0},
            {"l", go.layer()},
            {"tag", go.tag()},
            {"path", app::ElementPath(go)},
            {"transform", {{"p", Vec({p.x, p.y, p.z})}, {"r", Vec({r.x, r.y, r.z})}, {"s", Vec({s.x, s.y, s.z})}}}};
  json components = json::array();
  const auto& all = go.components();
  for (std::size_t i = 1; i < all.size(); ++i) {  // 0 is the transform, above
    const engine::Component& c = *all[i];
    const engine::TypeInfo* info = engine::TypeRegistry::FindFor(c);
    json fields = json::array();
    // A component whose type is not registered is still listed, with an empty field list, so the
    // page sees that it exists.
    if (info) {
      for (const engine::FieldDesc* f : info->AllFields()) {
        json field = {{"name", f->name},
                      {"type", f->type->name},
                      {"kind", KindName(f->type->kind)},
                      {"value", Value(*f->type, f->address(const_cast<engine::Component*>(&c)))},
                      {"edit", Editable(f->type->kind)}};
        // An open end is left out rather than sent, since JSON cannot hold infinity.
        if (f->min > -std::numeric_limits<double>::infinity()) field["min"] = f->min;
        if (f->max < std::numeric_limits<double>::infinity()) field["max"] = f->max;
        if (f->type->kind == FieldKind::Enum) {
          json names = json::array();
          for (const auto& [name, value] : f->type->enumValues) names.push_back(name);
          field["values"] = std::move(names);
        }
        fields.push_back(std::move(field));
      }
    }
    // "i" is the position in go.components(), not a count of the entries sent. SetField indexes
    // the same list with it, so renumbering here would make edits land on another component.
    components.push_back({{"i", i},
                          {"type", info ? info->name : std::string("(not reflected)")},
                          {"on", c.enabled()},
                          {"fields", std::move(fields)}});
  }
  o["components"] = std::move(components);
  return Dump(o);
}

// Works in two ways: the transform goes through its own setters, any other component through its
// reflected field and Write. Each refusal returns before anything is stored.
CommandResult SetField(GameObject& go, const json& component, const std::string& field, const json& value) {
  const auto& all = go.components();
  const bool transform = (component.is_string() && component.get_ref<const std::string&>() == "transform") ||
                         (component.is_number_integer() && component.get<std::int64_t>() == 0);
  if (transform) {
    float v[3];
    if (field != "p" && field != "r" && field != "s")
      return Refused(404, "a transform has the fields p (position), r (rotation) and s (scale), not '" + field + "'");
    // The limit holds for rotation and scale as well as position: a "p" of [0, 2000000, 0] is
    // refused whole.
    if (std::string why = Numbers(value, 3, kTransformLimit, v); !why.empty())
      return Refused(400, "transform." + field + ": " + why);
    engine::Transform& t = go.transform();
    const engine::Vector3 to{v[0], v[1], v[2]};
    if (field == "p")
      t.SetLocalPosition(to);
    else if (field == "r")
      t.SetLocalEulerAngles(to);
    else
      t.SetLocalScale(to);
    return {};
  }
  // Checked as a signed number first, because a negative index converted to size_t would become a
  // huge one.
  if (!component.is_number_integer() || component.get<std::int64_t>() < 0 ||
      component.get<std::int64_t>() >= static_cast<std::int64_t>(all.size()))
    return Refused(404, "object '" + go.name() + "' has no component " + Dump(component));
  engine::Component& c = *all[component.get<std::size_t>()];
  const engine::TypeInfo* info = engine::TypeRegistry::FindFor(c);
  const engine::FieldDesc* f = info ? info->FindField(field) : nullptr;
  // An unregistered component ends here as well, since it has no field to find. Past this line
  // `info` is not null, which the refusals below depend on.
  if (!f) return Refused(404, (info ? info->name : std::string("the component")) + " has no field '" + field + "'");
  if (!Editable(f->type->kind)) return Refused(400, f->name + " (" + f->type->name + ") cannot be set from the page");
  // Each reason from Write starts with the field's name, so putting the type and a dot before it
  // reads as "Type.field must be ...".
  if (std::string why = Write(*f, f->address(&c), value); !why.empty()) return Refused(400, info->name + "." + why);
  return {};
}

}  // namespace web
