/*
 * Turns JSON values into typed C++ memory by following registered type descriptions. Read checks
 * plain values and writes them at once, going down into lists and records. References and scene
 * event calls are only parsed and appended to recorded_, with pointers to the slot they fill and
 * the JSON they came from. Fill later finds the target, through the caller's lookup or the asset
 * database, checks that it fits and writes it; SetAside copies an item to aside_ so that it can
 * wait longer. The destinations and the document must therefore stay where they are until Resolve
 * has run. Faults end in Fail, which throws a ContentError with the file, pointer and text
 * position.
 */
#include "platform/content/ValueReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentError.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/text/NearestName.h"

namespace engine::content {
namespace {

std::string Quote(std::string_view s) { return Str("\"", s, "\""); }

// A separator goes in only once `out` holds text, so an empty list gives an empty string.
std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

// typeid(void) marks a type without a base. The result is also null when the base is not
// registered, which ends a walk up the bases there.
const TypeInfo* BaseOf(const TypeInfo& info) {
  return info.base == typeid(void) ? nullptr : TypeRegistry::Find(info.base);
}

// The name a message gives the target type of a Ref field: the registered name when there is one.
std::string RefTypeName(const TypeDesc& t) {
  if (const TypeInfo* info = TypeRegistry::Find(t.refType)) return info->name;
  // Unregistered engine types (Transform) read as content names them.
  const std::string prefix = "engine::";
  // rfind from position 0 tests the start only: "engine::Transform" becomes "Transform", while a
  // prefix further in is left alone.
  if (t.refTypeName.rfind(prefix, 0) == 0) return t.refTypeName.substr(prefix.size());
  return t.refTypeName;
}

// A parsed reference's path holds no type: the id ends at its first '/'.
std::uint32_t IdSize(const RefText& ref) {
  // Without a '/' find gives npos, and min turns that into the whole length: "12/Arm" gives 2, and
  // so does "12".
  return static_cast<std::uint32_t>(std::min(ref.path.find('/'), ref.path.size()));
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// Objects and transforms are tested by cast before the registry is asked; a type the registry does
// not know falls back to its demangled C++ name, so a message has something to show.
std::string TypeNameOf(const Object& obj) {
  if (dynamic_cast<const GameObject*>(&obj)) return "GameObject";
  if (dynamic_cast<const Transform*>(&obj)) return "Transform";
  if (const TypeInfo* info = TypeRegistry::FindFor(obj)) return info->name;
  return detail::Demangle(typeid(obj).name());
}

// Empty when no name is near enough, so callers can append the result without a test.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& names) {
  const std::string near = NearestName(word, names);
  return near.empty() ? std::string() : Str(" (did you mean '", near, "'?)");
}

// Types without a create function are left out, so they are not offered as suggestions.
std::vector<std::string> TypeNames(TypeKind kind) {
  std::vector<std::string> names;
  for (const TypeInfo* info : TypeRegistry::All())
    if (info->kind == kind && info->create) names.push_back(info->name);
  return names;
}

std::string RangeText(const FieldDesc& f) {
  const auto number = [](double d) {
    // A whole number is shown without a fraction, 5.0 as 5. The 1e15 limit keeps the cast well
    // inside 64 bits, and an infinity fails the test, so it is not cast.
    Json j = d == std::floor(d) && std::abs(d) < 1e15 ? Json(static_cast<std::int64_t>(d)) : Json(d);
    return j.dump();
  };
  if (f.min == -std::numeric_limits<double>::infinity()) return number(f.max) + " or less";
  if (f.max == std::numeric_limits<double>::infinity()) return number(f.min) + " or more";
  return "from " + number(f.min) + " to " + number(f.max);
}

ValueReader::ValueReader(std::string file, AssetDatabase& db, const JsonNode& document, std::string_view text)
    : file_(std::move(file)), db_(db), text_(text), document_(document) {}

TextPosition ValueReader::PositionOfPointer(std::string_view pointer) const {
  // Found only for a message: the walk over the text costs nothing while the file is sound.
  const std::size_t offset = OffsetOf(text_, pointer);
  // A pointer that can't be found in the text gives a default position rather than a second error
  // on top of the one being reported.
  return offset == kNowhere ? TextPosition{} : PositionOf(text_, offset);
}

void ValueReader::Fail(std::string_view pointer, const std::string& reason) const {
  throw ContentError(file_, std::string(pointer), reason, PositionOfPointer(pointer));
}

// Used when loading another file failed: the error names the place in this file, and `cause`
// carries what went wrong in the other one.
void ValueReader::Fail(const Where& where, const std::string& reason, const ContentError& cause) const {
  const std::string pointer = where.str();
  throw ContentError(file_, pointer, reason, PositionOfPointer(pointer), cause);
}

// A number is quoted as the file spells it, since its parsed form may have lost digits. Past 60
// characters it is cut and "..." added; a number whose text is not found, like any other value, is
// described instead.
std::string ValueReader::Written(const JsonNode& v, const Where& where) const {
  if (v.is_number()) {
    const std::string_view literal = ValueTextOf(text_, where.str());
    constexpr std::size_t kMax = 60;
    if (!literal.empty())
      return literal.size() > kMax ? std::string(literal.substr(0, kMax)) + "..." : std::string(literal);
  }
  return Describe(v);
}

// `also` admits one extra key without listing it in the message. An empty `also` admits nothing,
// so a key that is itself empty is still refused.
void ValueReader::CheckKeys(const JsonNode& members, std::initializer_list<std::string_view> allowed,
                            const Where& pointer, const char* what, std::string_view also) const {
  for (const JsonNode::Member& m : members) {
    bool ok = !also.empty() && m.key == also;
    for (std::string_view a : allowed) ok = ok || a == m.key;
    if (ok) continue;
    std::vector<std::string> names(allowed.begin(), allowed.end());
    Fail(Where(pointer, m.key),
         Str("unknown key '", m.key, "' of ", what, DidYouMean(m.key, names), " (keys: ", Join(names), ")"));
  }
}

// Keys in `reserved` are passed over without a check, as the caller deals with them. A field the
// JSON does not name keeps the value it has. Members are read in order, so those before a faulty
// one are already written when the error is thrown.
void ValueReader::ReadFields(const JsonNode& members, const TypeInfo& info, void* instance, const Where& pointer,
                             std::initializer_list<std::string_view> reserved) {
  for (const JsonNode::Member& m : members) {
    bool skip = false;
    for (std::string_view r : reserved) skip = skip || r == m.key;
    if (skip) continue;
    const Where at(pointer, m.key);
    const FieldDesc* f = info.FindField(m.key);
    if (!f) {
      std::vector<std::string> names;
      for (const FieldDesc* known : info.AllFields()) names.push_back(known->name);
      Fail(at, Str("unknown field '", m.key, "' of ", info.name, DidYouMean(m.key, names),
                   names.empty() ? std::string(" (it has no fields)") : " (fields: " + Join(names) + ")"));
    }
    Read(m.value, *f->type, f->address(instance), at, f);
  }
}

// Lists and records call this again for their parts. A list hands its own `field` to its elements,
// so a range declared on the list holds for each number in it; a record passes each member's own
// field instead. Only the integer and single floating-point kinds check that range.
void ValueReader::Read(const JsonNode& v, const TypeDesc& type, void* dst, const Where& ptr, const FieldDesc* field) {
  // The field's own range, after the type's.
  auto bounded = [&](double n) {
    // Written as "not inside" rather than "below or above", so that a NaN, for which both
    // comparisons are false, is refused too.
    if (field && field->bounded() && !(n >= field->min && n <= field->max))
      Fail(ptr, Str(field->name, " must be ", RangeText(*field), ", got ", Written(v, ptr)));
  };
  auto number = [&](const JsonNode& n, const Where& at) -> double {
    if (!n.is_number()) Fail(at, Str("expected a number, got ", Describe(n)));
    return n.get<double>();
  };
  auto integer = [&](std::int64_t lo, std::int64_t hi) -> std::int64_t {
    if (!v.is_number_integer()) {
      // An integer past 64 bits is read as a floating-point number: say what was written.
      const std::string written = Written(v, ptr);
      // Only digits and a minus sign mean a whole number too large for 64 bits, such as
      // 99999999999999999999, which gets the range message. A value like 1.5 holds a '.', so it
      // falls through to "expected an integer".
      if (v.is_number() && written.find_first_not_of("-0123456789") == std::string::npos)
        Fail(ptr, Str("integer ", written, " is out of range for ", type.name));
      Fail(ptr, Str("expected an integer, got ", written));
    }
    // Must come before the signed read: 9223372036854775808 does not fit std::int64_t and would
    // turn negative, and for an Int64 field it would then pass the check below. `hi` is positive
    // in both uses, so its cast is exact.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
      Fail(ptr, Str("integer ", v.ToJson().dump(), " is out of range for ", type.name));
    const std::int64_t n = v.get<std::int64_t>();
    if (n < lo || n > hi) Fail(ptr, Str("integer ", v.ToJson().dump(), " is out of range for ", type.name));
    bounded(static_cast<double>(n));
    return n;
  };
  // A fixed-size list of numbers (vectors, colours, quaternions).
  auto numbers = [&](std::size_t count, float* out, const std::string& expected) {
    // Callers pass a local array and build the vector, colour or rotation from it afterwards, so a
    // wrong count or a bad element leaves the destination untouched.
    if (!v.is_array() || v.size() != count) Fail(ptr, Str("expected ", expected, ", got ", Describe(v)));
    // The element's pointer is spelt out only for a message.
    for (std::size_t i = 0; i < count; ++i) {
      if (!v[i].is_number()) Fail(Where(ptr, i), Str("expected a number, got ", Describe(v[i])));
      out[i] = static_cast<float>(v[i].get<double>());
    }
  };

  switch (type.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) Fail(ptr, Str("expected true or false, got ", Describe(v)));
      *static_cast<bool*>(dst) = v.get<bool>();
      return;
    case FieldKind::Int:
      *static_cast<int*>(dst) = static_cast<int>(
          integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
      return;
    case FieldKind::Int64:
      *static_cast<std::int64_t*>(dst) = integer(std::numeric_limits<std::int64_t>::min(),
                                                 std::numeric_limits<std::int64_t>::max());
      return;
    case FieldKind::Float: {
      const double n = number(v, ptr);
      bounded(n);
      *static_cast<float*>(dst) = static_cast<float>(n);
      return;
    }
    case FieldKind::Double: {
      const double n = number(v, ptr);
      bounded(n);
      *static_cast<double*>(dst) = n;
      return;
    }
    case FieldKind::String:
      if (!v.is_string()) Fail(ptr, Str("expected a string, got ", Describe(v)));
      *static_cast<std::string*>(dst) = v.get<std::string>();
      return;
    case FieldKind::Enum: {
      if (!type.filled) Fail(ptr, Str("enum ", type.name, " is not registered (ENGINE_ENUM)"));
      std::vector<std::string> names;
      for (auto& [name, value] : type.enumValues) names.push_back(name);
      if (!v.is_string()) Fail(ptr, Str("expected a name of ", type.name, " (", Join(names), "), got ", Describe(v)));
      const std::string name = v.get<std::string>();
      // Names must match exactly, case included, and the number behind a name is not accepted in
      // its place.
      for (auto& [n, value] : type.enumValues)
        if (n == name) {
          type.enumSet(dst, value);
          return;
        }
      Fail(ptr, Str(type.name, " has no value ", Quote(name), DidYouMean(name, names), " (values: ", Join(names), ")"));
    }
    case FieldKind::Vector2: {
      float f[2];
      numbers(2, f, "a list of 2 numbers [x, y]");
      *static_cast<Vector2*>(dst) = Vector2(f[0], f[1]);
      return;
    }
    case FieldKind::Vector3: {
      float f[3];
      numbers(3, f, "a list of 3 numbers [x, y, z]");
      *static_cast<Vector3*>(dst) = Vector3(f[0], f[1], f[2]);
      return;
    }
    case FieldKind::Vector4: {
      float f[4];
      numbers(4, f, "a list of 4 numbers [x, y, z, w]");
      *static_cast<Vector4*>(dst) = Vector4(f[0], f[1], f[2], f[3]);
      return;
    }
    case FieldKind::Quaternion: {
      // Three numbers are Euler degrees (the engine's Z, X, Y order); four are x, y, z, w.
      const char* expected = "Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
      float f[4];
      // Only a list of exactly three takes the Euler path. Anything else goes on to the check for
      // four, whose message names both forms.
      if (v.is_array() && v.size() == 3) {
        numbers(3, f, expected);
        *static_cast<Quaternion*>(dst) = Euler(Vector3(f[0], f[1], f[2]));
        return;
      }
      numbers(4, f, expected);
      // The constructor takes w first while the file writes it last: [0, 0, 0, 1] becomes w = 1,
      // the identity.
      const Quaternion q(f[3], f[0], f[1], f[2]);
      const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
      // The file's quaternion need not have length 1, as it is divided by its length: [0, 0, 0, 2]
      // has length 2 and becomes w = 1. Near zero that division would give huge or undefined
      // parts, so it is refused first.
      if (len < 1e-6f) Fail(ptr, "a quaternion of length 0 is no rotation");
      *static_cast<Quaternion*>(dst) = Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
      return;
    }
    case FieldKind::Color: {
      const char* expected = "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\", \"#RRGGBBAA\"";
      auto* c = static_cast<Color*>(dst);
      if (v.is_string()) {
        const std::string s = v.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Every digit is checked before std::stoi sees it, because stoi is more lenient: it would
        // read "+F" as 15 and "1G" as 1. It starts at 1 to pass the '#'.
        for (std::size_t i = 1; ok && i < s.size(); ++i) ok = IsHex(s[i]);
        if (!ok) Fail(ptr, Str("expected ", expected, ", got ", Describe(v)));
        // Two hex digits starting at `at` become 0 to 1: in "#FF8000", byte(1) is 255/255 = 1,
        // byte(3) is 128/255, about 0.5, and byte(5) is 0. Alpha is 1 when only six digits are
        // given.
        auto byte = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.f; };
        *c = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f);
        return;
      }
      // The 1 is the alpha of a three-number colour, which fills only the first three places.
      float f[4] = {0, 0, 0, 1};
      numbers(v.is_array() && v.size() == 3 ? 3 : 4, f, expected);
      *c = Color(f[0], f[1], f[2], f[3]);
      return;
    }
    case FieldKind::List: {
      if (!v.is_array()) Fail(ptr, Str("expected a list (", type.name, "), got ", Describe(v)));
      // A fixedCount of 0 means the type sets no length of its own.
      if (type.fixedCount != 0 && v.size() != type.fixedCount)
        Fail(ptr, Str("expected exactly ", type.fixedCount, " items, got ", v.size()));
      if (type.listResize) type.listResize(dst, v.size());
      // Sized once before any element is read: recorded references keep the elements' addresses.
      for (std::size_t i = 0; i < v.size(); ++i) Read(v[i], *type.element, type.listAt(dst, i), Where(ptr, i), field);
      return;
    }
    case FieldKind::Ref: {
      // Null names nothing to wait for, so the slot is cleared now and no item is recorded.
      if (v.is_null()) {
        type.refSet(dst, nullptr);
        return;
      }
      // The slot keeps its old content until Fill. The item holds the addresses of the slot, the
      // type description and the JSON value, so all three must outlive it. The value is kept so
      // that its pointer can be worked out if a message needs it.
      Pending& p = recorded_.emplace_back();
      p.slot = dst;
      p.type = &type;
      p.ref = ParseRef(v, ptr);
      p.value = &v;
      p.idSize = IdSize(p.ref);
      return;
    }
    case FieldKind::Record: {
      if (!type.filled) Fail(ptr, Str("record type ", type.name, " is not registered (ENGINE_RECORD)"));
      if (!v.is_object()) Fail(ptr, Str("expected an object (", type.name, "), got ", Describe(v)));
      for (const JsonNode::Member& m : v) {
        const FieldDesc* f = nullptr;
        for (const FieldDesc& known : type.fields)
          if (known.name == m.key) f = &known;
        const Where at(ptr, m.key);
        if (!f) {
          std::vector<std::string> names;
          for (const FieldDesc& known : type.fields) names.push_back(known.name);
          Fail(at, Str("unknown field '", m.key, "' of ", type.name, DidYouMean(m.key, names),
                       " (fields: ", Join(names), ")"));
        }
        // The address is counted from the start of this record, `dst`, not from the component that
        // holds it. Record members absent from the JSON are left as they are.
        Read(m.value, *f->type, f->address(dst), at, f);
      }
      return;
    }
    case FieldKind::SceneEvent: ReadSceneEvent(v, *static_cast<SceneEvent*>(dst), ptr); return;
  }
}

void ValueReader::ReadSceneEvent(const JsonNode& v, SceneEvent& event, const Where& ptr) {
  if (!v.is_array())
    Fail(ptr, Str("expected a list of calls [{\"target\": \"@id\", \"method\": \"Name\"}], got ", Describe(v)));
  event.calls.clear();
  // Sized once for the whole list, because each recorded item keeps the address of its call and a
  // later growth could move them. Calls the event held before are dropped.
  event.calls.resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const JsonNode& c = v[i];
    const Where at(ptr, i);
    if (!c.is_object()) Fail(at, Str("expected a call {\"target\": \"@id\", \"method\": \"Name\"}, got ", Describe(c)));
    // Checked before the missing-key tests, so a misspelt "metod" is reported as an unknown key
    // with a suggestion rather than as a missing "method".
    CheckKeys(c, {"target", "method", "arg"}, at, "a scene event call");
    if (!c.contains("target")) Fail(at, "a call needs a \"target\"");
    if (!c.contains("method")) Fail(at, "a call needs a \"method\"");
    const JsonNode& m = c["method"];
    if (!m.is_string() || m.get<std::string>().empty())
      Fail(Where(at, "method"), Str("expected a method name, got ", Describe(m)));
    Pending& p = recorded_.emplace_back();
    // A non-null `call` is what tells Fill to treat the item as a call instead of a reference
    // field.
    p.call = &event.calls[i];
    p.ref = ParseRef(c["target"], Where(at, "target"));
    p.idSize = IdSize(p.ref);
    p.method = m.string();
    // Null when the key is absent. A written "arg": null is still an argument, so a method that
    // takes none refuses it.
    p.arg = c.find("arg");
    // The whole call is kept, not just its target, since ResolveCall derives the places of
    // "target", "method" and "arg" from it.
    p.value = &c;
  }
}

// Checks the form only; whether the target exists shows when the item is filled.
// "@12/Arm:ns::Type" gives kind Object, path "12/Arm" and type "ns::Type". The parts are views of
// the value's own string, so the document must outlive them.
RefText ValueReader::ParseRef(const JsonNode& v, const Where& ptr) const {
  const char* forms = "\"@id\", \"@id/Child\", \"@id:Type\", \"asset:path\", \"prefab:path\" or null";
  if (!v.is_string()) Fail(ptr, Str("expected a reference (", forms, "), got ", Describe(v)));
  RefText r;
  r.text = v.string();
  std::string_view body;
  bool typed = true;
  if (r.text.rfind("@", 0) == 0) {
    r.kind = RefText::Kind::Object;
    body = r.text.substr(1);
  } else if (r.text.rfind("asset:", 0) == 0) {
    r.kind = RefText::Kind::Asset;
    body = r.text.substr(6);
    // An asset reference has no type part, so any ':' after the prefix belongs to its path. Object
    // and prefab references may both carry a type.
    typed = false;
  } else if (r.text.rfind("prefab:", 0) == 0) {
    r.kind = RefText::Kind::Prefab;
    body = r.text.substr(7);
  } else {
    Fail(ptr, Str("expected a reference (", forms, "), got ", Describe(v)));
  }
  // The first ':' starts the type, which may itself hold "::" (ChooseFood::LevelController).
  if (auto colon = body.find(':'); typed && colon != std::string::npos) {
    r.type = body.substr(colon + 1);
    body = body.substr(0, colon);
    if (r.type.empty()) Fail(ptr, Str("reference ", Quote(r.text), " names no component type after ':'"));
  }
  // Tested after the type has been cut off, so "@:Type" is refused as well as a bare "@".
  if (body.empty()) Fail(ptr, Str("reference ", Quote(r.text), " names nothing"));
  r.path = body;
  return r;
}

Component& ValueReader::ComponentOf(GameObject& go, const RefText& ref, const Where& ptr) const {
  // Handled ahead of the registry, where Transform need not be registered.
  if (ref.type == "Transform") return go.transform();
  const TypeInfo* want = TypeRegistry::Find(std::string(ref.type));
  if (!want)
    Fail(ptr, Str("unknown component type '", ref.type, "' in ", Quote(ref.text),
                  DidYouMean(ref.type, TypeNames(TypeKind::Component))));
  if (want->kind != TypeKind::Component) Fail(ptr, Str(ref.type, " in ", Quote(ref.text), " is not a component type"));
  // Each component's type is followed up through its bases, so naming a base type finds a
  // component derived from it. When several fit, the first in the object's order is taken.
  for (auto& c : go.components())
    for (const TypeInfo* info = TypeRegistry::FindFor(*c); info; info = BaseOf(*info))
      if (info == want) return *c;
  Fail(ptr, Str(Quote(ref.text), ": object '", go.name(), "' has no ", ref.type));
}

Asset& ValueReader::LoadAsset(const std::string& path, const Where& ptr) const {
  // Loaded already: no file to look at.
  if (Asset* loaded = db_.LoadedAsset(path)) return *loaded;
  std::string file;
  try {
    file = db_.AssetFile(path);
  } catch (const ContentError& e) {
    // The path itself was refused, so only the reason is carried over and the error points at the
    // reference in this file.
    Fail(ptr, e.reason());
  }
  // Looked at before loading, so a missing or unreadable file is reported as such at the
  // reference. A failure inside LoadAsset then concerns the load itself and is attached as the
  // cause.
  if (const std::string fault = FileFault(file); fault == kNoSuchFile) {
    Fail(ptr, Str("asset '", path, "' not found (no file ", file, ")"));
  } else if (!fault.empty()) {
    Fail(ptr, Str("asset '", path, "' can't be read (", file, ": ", fault, ")"));
  }
  try {
    return *db_.LoadAsset(path);
  } catch (const ContentError& e) {
    Fail(ptr, Str("asset '", path, "' failed to load"), e);
  }
}

// Follows the same steps as LoadAsset, with the path resolved by ContentFile. The result is the
// object the database holds; no instance is made here.
GameObject& ValueReader::LoadPrefab(const std::string& path, const Where& ptr) const {
  if (GameObject* loaded = db_.LoadedPrefab(path)) return *loaded;
  std::string file;
  try {
    file = db_.ContentFile(path);
  } catch (const ContentError& e) {
    Fail(ptr, e.reason());
  }
  if (const std::string fault = FileFault(file); fault == kNoSuchFile) {
    Fail(ptr, Str("prefab '", path, "' not found (no file ", file, ")"));
  } else if (!fault.empty()) {
    Fail(ptr, Str("prefab '", path, "' can't be read (", file, ": ", fault, ")"));
  }
  try {
    return *db_.LoadPrefab(path);
  } catch (const ContentError& e) {
    Fail(ptr, Str("prefab '", path, "' failed to load"), e);
  }
}

// A type in the reference narrows an object or a prefab root to one of its components. `ptr` is
// used for messages alone.
Object& ValueReader::Target(const RefText& ref, const ObjectLookup& lookup, const Where& ptr) const {
  switch (ref.kind) {
    case RefText::Kind::Asset: return LoadAsset(std::string(ref.path), ptr);
    case RefText::Kind::Prefab: {
      GameObject& root = LoadPrefab(std::string(ref.path), ptr);
      if (ref.type.empty()) return root;
      return ComponentOf(root, ref, ptr);
    }
    case RefText::Kind::Object:
    default: {
      // An empty lookup means there is no scene to search. Such a reference is accepted when read
      // and refused only here, when it is filled.
      if (!lookup) Fail(ptr, Str("a data asset can't refer to scene objects (", Quote(ref.text), ")"));
      // The lookup gets the full path, child names included, not just the id that NamedIds
      // returns.
      GameObject& go = lookup(ref.path, ptr);
      if (ref.type.empty()) return go;
      return ComponentOf(go, ref, ptr);
    }
  }
}

void ValueReader::ResolveRef(const Pending& p, const ObjectLookup& lookup) const {
  const TypeDesc& t = *p.type;
  const Where at(document_, *p.value);
  Object* target = &Target(p.ref, lookup, at);
  // With a written type, Target has already picked the component, so the choice by field type is
  // skipped.
  if (auto* go = dynamic_cast<GameObject*>(target); go && p.ref.type.empty()) {
    // An object named for a component field: the field's type says which component is meant.
    if (t.refTarget == RefTarget::Asset)
      Fail(at, Str("expected an asset (\"asset:path\") for ", t.name, ", got ", Quote(p.ref.text)));
    if (t.refTarget == RefTarget::Component) {
      target = t.refFromObject(*go);
      if (!target) Fail(at, Str(Quote(p.ref.text), ": object '", go->name(), "' has no ", RefTypeName(t)));
    }
  }
  // refSet has the last word on whether the target fits the slot; on false the message gives both
  // the type found and the type wanted.
  if (!t.refSet(p.slot, target))
    Fail(at, Str(Quote(p.ref.text), " is a ", TypeNameOf(*target), ", not a ", RefTypeName(t)));
}

void ValueReader::ResolveCall(const Pending& p, const ObjectLookup& lookup) const {
  const Where at(document_, *p.value);
  const Where targetAt(at, "target"), methodAt(at, "method"), argAt(at, "arg");
  Object* target = &Target(p.ref, lookup, targetAt);
  SceneCall& call = *p.call;
  // Set before anything else because the method look-ups and messages below read the name from the
  // call.
  call.method = p.method;

  if (auto* go = dynamic_cast<GameObject*>(target)) {
    // SetActive belongs to the object itself and is taken before its components are searched. A
    // component's own method of that name is reached by naming its type, "@id:Type", as the target
    // is then no GameObject.
    if (p.method == "SetActive") {
      if (!p.arg || !p.arg->is_boolean()) Fail(p.arg ? argAt : at, "GameObject.SetActive needs \"arg\": true or false");
      call.target.Reset(go);
      call.arg = p.arg->get<bool>();
      return;
    }
    // An object named without a type: the one component of it that has the method.
    Component* found = nullptr;
    // The search goes on after a match so that a second one is noticed: picking the first would
    // make the call depend on component order. Components of unregistered types are passed over.
    for (auto& c : go->components()) {
      const TypeInfo* info = TypeRegistry::FindFor(*c);
      if (!info || !info->FindMethod(call.method)) continue;
      if (found)
        Fail(targetAt, Str("object '", go->name(), "' has more than one component with method '", p.method,
                           "'; name one (\"@id:Type\")"));
      found = c.get();
    }
    if (!found)
      Fail(methodAt, Str("object '", go->name(), "' has no method '", p.method, "' (nor any of its components)"));
    target = found;
  }

  // Looked up from the final target, which may be the component just found, one named by type, or
  // an asset.
  const TypeInfo* info = TypeRegistry::FindFor(*target);
  const MethodDesc* m = info ? info->FindMethod(call.method) : nullptr;
  if (!m) Fail(methodAt, Str(TypeNameOf(*target), " has no method '", p.method, "'"));
  auto name = [&] { return info->name + "." + call.method; };
  call.target.Reset(target);

  using Arg = MethodDesc::Arg;
  if (m->arg == Arg::None) {
    if (p.arg) Fail(argAt, Str(name(), " takes no argument"));
    call.arg = std::monostate{};
    return;
  }
  // Indexed by the numeric value of MethodDesc::Arg, so the order here must follow that enum. The
  // None entry only holds its place, as that case has returned above.
  static const char* kArgNames[] = {"no", "a bool", "an integer", "a number", "a string", "an object"};
  const char* wanted = kArgNames[static_cast<int>(m->arg)];
  if (!p.arg) Fail(at, Str(name(), " needs \"arg\": ", wanted));
  const JsonNode& a = *p.arg;
  auto wrong = [&] { Fail(argAt, Str(name(), " takes ", wanted, ", got ", Describe(a))); };
  switch (m->arg) {
    case Arg::Bool:
      if (!a.is_boolean()) wrong();
      call.arg = a.get<bool>();
      break;
    case Arg::Int:
      if (!a.is_number_integer()) wrong();
      // An unsigned value is compared in its own type, as converting a very large one to signed
      // first could make it negative and let it pass the upper limit.
      if (a.is_number_unsigned() ? a.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                 : (a.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                    a.get<std::int64_t>() > std::numeric_limits<int>::max()))
        Fail(argAt, Str("integer ", a.ToJson().dump(), " is out of range for int"));
      call.arg = a.get<int>();
      break;
    case Arg::Float:
      // Whole numbers are accepted too, so 3 serves as well as 3.0.
      if (!a.is_number()) wrong();
      call.arg = a.get<float>();
      break;
    case Arg::String:
      if (!a.is_string()) wrong();
      call.arg = a.get<std::string>();
      break;
    case Arg::Object: {
      // Parsed only now, because it is the method that decides whether a string is a reference or
      // plain text. The object it names must already be there for the lookup.
      Object& o = Target(ParseRef(a, argAt), lookup, argAt);
      call.arg = Ref<Object>(&o);
      break;
    }
    case Arg::None: break;
  }
}

// The first entry is the target's id, the second the argument's; an empty view means there is
// none. A target "@12/Arm" with the argument "@7:Door" gives "12" and "7". Asset and prefab
// targets name no id.
std::array<std::string_view, 2> ValueReader::NamedIds(Item item) const {
  const Pending& p = At(item);
  std::array<std::string_view, 2> ids;
  if (p.ref.kind == RefText::Kind::Object) ids[0] = p.ref.path.substr(0, p.idSize);
  // Whether an argument is a reference depends on the method, which is looked up only when filling:
  // any "@..." string may name an object.
  if (p.arg && p.arg->is_string() && p.arg->string().starts_with('@')) {
    // The argument has not been through ParseRef, so the id is cut here at the first '/' or ':'.
    // With neither, find_first_of gives npos and substr keeps the whole text.
    const std::string_view text = p.arg->string().substr(1);
    ids[1] = text.substr(0, text.find_first_of("/:"));
  }
  return ids;
}

void ValueReader::Fill(Item item, const ObjectLookup& lookup) {
  Pending& p = At(item);
  // Makes a second Fill of the same item do nothing, so Resolve can run over both lists whatever
  // was filled earlier. The mark is set only after success; an item whose filling threw stays
  // unfilled.
  if (p.done) return;
  if (p.call)
    ResolveCall(p, lookup);
  else
    ResolveRef(p, lookup);
  p.done = true;
}

// Copies the item, so that what waits no longer depends on recorded_. The new handle is the index
// in aside_ with the kAside bit set: the fourth item set aside gets 3 | kAside. An item already
// there keeps its handle, so asking twice makes no second copy. Plain indexes must stay below that
// bit.
ValueReader::Item ValueReader::SetAside(Item item) {
  if (item & kAside) return item;
  aside_.push_back(recorded_[item]);
  return static_cast<Item>(aside_.size() - 1) | kAside;
}

// Fills whatever is left and then empties both lists, so handles given out earlier mean nothing
// afterwards. If an item fails, the exception leaves before the lists are cleared.
void ValueReader::Resolve(const ObjectLookup& lookup) {
  for (std::size_t i = 0; i < aside_.size(); ++i) Fill(static_cast<Item>(i) | kAside, lookup);
  for (std::size_t i = 0; i < recorded_.size(); ++i) Fill(static_cast<Item>(i), lookup);
  aside_.clear();
  recorded_.clear();
}

}  // namespace engine::content
