/*
 * Builds a JSON Schema for the content files of one folder from the registered types and the paths
 * found there. ContentSchema scans the folder, then has a SchemaWriter turn type descriptions into
 * schemas: Field adds a description and a default to what Value returns, and Value calls itself
 * for list elements and Field for record members. Enums and records are written once into a shared
 * set of definitions and referred to by name. Types must be registered before the call, since the
 * registry is read during it.
 */
#include "platform/content/ContentSchema.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "platform/content/ValueReader.h"
#include "platform/core/Object.h"
#include "platform/core/TypeRegistry.h"

namespace engine::content {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRefForms = "\"@id\", \"@id/Child\", \"@id:Type\", \"prefab:path\", \"prefab:path:Type\" or null";

// def must be a key of the definitions: "transform" gives a reference to "#/$defs/transform".
Json Ref(const std::string& def) { return Json{{"$ref", "#/$defs/" + def}}; }

// A whole number as an integer (0, not 0.0).
Json NumberJson(double d) {
  // Below 1e15 a double holds whole numbers exactly and the cast can't overflow: 5.0 becomes 5,
  // while 0.5 and 1e20 stay doubles.
  return d == std::floor(d) && std::abs(d) < 1e15 ? Json(static_cast<std::int64_t>(d)) : Json(d);
}

// A float as its shortest text reads (0.1, not 0.10000000149011612).
Json FloatJson(float f) {
  if (!std::isfinite(f)) return Json();
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float. It
  // adds no terminator, so end marks where the text stops.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, end, d);
  return NumberJson(d);
}

// The paths of a content folder: prefab paths, and asset paths by the asset's registered type.
struct Paths {
  std::vector<std::string> prefabs;
  std::map<std::string, std::vector<std::string>> assetsByType;
};

// Adds each .json file below folder as prefix plus its path without the extension: with
// "prefabs/", ui/button.json becomes "prefabs/ui/button". A missing folder adds nothing, as the
// error code ends the loop.
void Collect(const fs::path& folder, const std::string& prefix, std::vector<std::string>& out) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  // Directory order is unspecified; sorting keeps the schema the same from run to run.
  std::sort(entries.begin(), entries.end());
  for (const fs::directory_entry& e : entries) {
    // Linked folders are not entered, so a link to a parent can't recurse for ever.
    if (e.is_directory(ec) && !e.is_symlink(ec)) {
      Collect(e.path(), prefix + e.path().filename().string() + "/", out);
    } else if (e.path().extension() == ".json") {
      out.push_back(prefix + e.path().stem().string());
    }
  }
}

Paths Scan(const std::string& dir) {
  Paths p;
  Collect(fs::path(dir) / "prefabs", "prefabs/", p.prefabs);
  std::vector<std::string> assets;
  // No prefix: a reference reads "asset:" and the path below assets, while a prefab's path keeps
  // its "prefabs/".
  Collect(fs::path(dir) / "assets", "", assets);
  for (const std::string& a : assets) {
    // Only the type is read: a broken asset is `lifegame check`'s to report.
    try {
      const Json doc = ReadJsonFile((fs::path(dir) / "assets" / (a + ".json")).string());
      if (doc.is_object() && doc.contains("type") && doc["type"].is_string())
        p.assetsByType[doc["type"].get<std::string>()].push_back(a);
    } catch (const std::exception&) {
    }
  }
  return p;
}

// Climbs the base links, starting with info itself. A base of void ends the chain, and a null info
// gives false.
bool DerivesFrom(const TypeInfo* info, std::type_index base) {
  for (; info; info = info->base == typeid(void) ? nullptr : TypeRegistry::Find(info->base))
    if (info->type == base) return true;
  return false;
}

// Holds references to the paths and the definitions, so both must outlive it. Value adds enum and
// record definitions as it meets them.
class SchemaWriter {
 public:
  SchemaWriter(const Paths& paths, Json& defs) : paths_(paths), defs_(defs) {}

  // The schema of a value of `type`; `field` bounds its numbers.
  Json Value(const TypeDesc& type, const FieldDesc* field) {
    const auto bounds = [&](Json s, double lo, double hi) {
      // A field's range can only narrow the type's: an int with a minimum of 0 and no upper bound
      // gets 0 and 2147483647. An infinite end is left out, as JSON can't write one.
      if (field) lo = std::max(lo, field->min), hi = std::min(hi, field->max);
      if (lo > -std::numeric_limits<double>::infinity()) s["minimum"] = NumberJson(lo);
      if (hi < std::numeric_limits<double>::infinity()) s["maximum"] = NumberJson(hi);
      return s;
    };
    const auto numbers = [](std::size_t lo, std::size_t hi) {
      return Json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", lo}, {"maxItems", hi}};
    };
    constexpr double kInf = std::numeric_limits<double>::infinity();
    switch (type.kind) {
      case FieldKind::Bool: return {{"type", "boolean"}};
      case FieldKind::Int:
        return bounds({{"type", "integer"}}, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      case FieldKind::Int64:
        return bounds({{"type", "integer"}}, static_cast<double>(std::numeric_limits<std::int64_t>::min()),
                      static_cast<double>(std::numeric_limits<std::int64_t>::max()));
      case FieldKind::Float:
      case FieldKind::Double: return bounds({{"type", "number"}}, -kInf, kInf);
      case FieldKind::String: return {{"type", "string"}};
      case FieldKind::Enum: {
        const std::string def = "enum." + type.name;
        // The first use writes the definition and later ones share it, so two enums must not have
        // the same name.
        if (!defs_.contains(def)) {
          Json names = Json::array();
          for (const auto& [name, value] : type.enumValues) names.push_back(name);
          defs_[def] = {{"enum", names}};
        }
        return Ref(def);
      }
      case FieldKind::Vector2: return numbers(2, 2);
      case FieldKind::Vector3: return numbers(3, 3);
      case FieldKind::Vector4: return numbers(4, 4);
      case FieldKind::Quaternion: {
        // The count tells the forms apart: three numbers are angles, four a quaternion.
        Json s = numbers(3, 4);
        s["description"] = "Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
        return s;
      }
      case FieldKind::Color:
        return {{"anyOf", {numbers(3, 4), {{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}}}},
                {"description", "[r, g, b], [r, g, b, a] (0 to 1), \"#RRGGBB\" or \"#RRGGBBAA\""}};
      case FieldKind::List: {
        // The field's range goes down to the elements: with 1 to 100, [1, 100] passes and [0] does
        // not.
        Json s = {{"type", "array"}, {"items", Value(*type.element, field)}};
        // A fixedCount of 3 asks for exactly three elements; 0 leaves the length free.
        if (type.fixedCount != 0) s["minItems"] = s["maxItems"] = type.fixedCount;
        return s;
      }
      case FieldKind::Ref: return Reference(type);
      case FieldKind::Record: {
        const std::string def = "record." + type.name;
        if (!defs_.contains(def)) {
          defs_[def] = Json::object();  // taken before its fields: a record may hold itself in a list
          Json props = Json::object();
          // Members bring their own ranges, but no defaults, as there is no instance to read.
          for (const FieldDesc& f : type.fields) props[f.name] = Field(f, nullptr);
          defs_[def] = {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
        }
        return Ref(def);
      }
      case FieldKind::SceneEvent: return Ref("sceneEvent");
    }
    return Json::object();
  }

  // A field: its value's schema, with what it is, its range and its default for an editor's hover.
  Json Field(const FieldDesc& f, const void* instance) {
    Json s = Value(*f.type, &f);
    if (s.contains("$ref")) s = Json{{"allOf", {s}}};  // keeps the description beside the reference
    std::string about = f.type->name;
    if (f.bounded()) about += ", " + RangeText(f);
    if (instance) {
      Json d = Default(*f.type, f.address(const_cast<void*>(instance)));
      // Null is a real default, such as that of an empty reference; only a discarded value means
      // there is none to show.
      if (!d.is_discarded()) s["default"] = d;
    }
    // What the value's own schema says (the forms of a reference) goes after what the field is.
    s["description"] = s.contains("description") ? about + ": " + s["description"].get<std::string>() : about;
    return s;
  }

 private:
  // Null is accepted for each target. Asset adds assets only, Any adds assets, objects and
  // prefabs, and other targets add objects and prefabs.
  Json Reference(const TypeDesc& t) {
    const Json none = {{"type", "null"}};
    // An object of the file ("@id", "@id/Child:Type"), a prefab of the folder, or its component.
    Json prefabRefs = Json::array();
    for (const std::string& p : paths_.prefabs) prefabRefs.push_back("prefab:" + p);
    // A bare prefab path must be one found in the folder, such as "prefab:prefabs/coin"; the "@"
    // forms and the one with a component type are matched by shape alone.
    const Json objectRef = {{"anyOf",
                             {{{"type", "string"}, {"pattern", "^@[^@:/][^@]*$"}},
                              {{"enum", prefabRefs}},
                              {{"type", "string"}, {"pattern", "^prefab:[^:]+:.+$"}}}}};
    if (t.refTarget == RefTarget::Asset || t.refTarget == RefTarget::Any) {
      // The assets of the field's type (or a type derived from it) that the folder holds.
      Json assets = Json::array();
      const TypeInfo* want = TypeRegistry::Find(t.refType);
      for (const auto& [type, list] : paths_.assetsByType) {
        const TypeInfo* info = TypeRegistry::Find(type);
        // If the field's own type is not registered there is nothing to compare with, so assets of
        // any registered type are offered. Any also lists assets whose type is unknown.
        if (t.refTarget == RefTarget::Any || (want ? DerivesFrom(info, want->type) : info != nullptr))
          for (const std::string& a : list) assets.push_back("asset:" + a);
      }
      Json asset = {{"enum", assets}};
      if (t.refTarget == RefTarget::Asset)
        return {{"anyOf", {none, asset}}, {"description", "an asset of its type, \"asset:path\", or null"}};
      return {{"anyOf", {none, asset, objectRef}}, {"description", std::string(kRefForms) + " or \"asset:path\""}};
    }
    return {{"anyOf", {none, objectRef}}, {"description", kRefForms}};
  }

  // The value at `p` as a file would write it; discarded for what has no useful default.
  Json Default(const TypeDesc& t, void* p) {
    switch (t.kind) {
      case FieldKind::Bool: return *static_cast<bool*>(p);
      case FieldKind::Int: return *static_cast<int*>(p);
      case FieldKind::Int64: return *static_cast<std::int64_t*>(p);
      case FieldKind::Float: return FloatJson(*static_cast<float*>(p));
      case FieldKind::Double: return *static_cast<double*>(p);
      case FieldKind::String: return *static_cast<std::string*>(p);
      case FieldKind::Enum: {
        const int v = t.enumGet(p);
        for (const auto& [name, value] : t.enumValues)
          if (value == v) return name;
        return Json(Json::value_t::discarded);
      }
      case FieldKind::Vector2: {
        const auto& v = *static_cast<Vector2*>(p);
        return {FloatJson(v.x), FloatJson(v.y)};
      }
      case FieldKind::Vector3: {
        const auto& v = *static_cast<Vector3*>(p);
        return {FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)};
      }
      case FieldKind::Vector4: {
        const auto& v = *static_cast<Vector4*>(p);
        return {FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)};
      }
      case FieldKind::Quaternion: {
        const auto& q = *static_cast<Quaternion*>(p);
        // Four numbers, so that the default reads as a quaternion and not as angles.
        return {FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)};
      }
      case FieldKind::Color: {
        const auto& c = *static_cast<Color*>(p);
        return {FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)};
      }
      case FieldKind::List: {
        Json list = Json::array();
        for (std::size_t i = 0; i < t.listSize(p); ++i) {
          Json d = Default(*t.element, t.listAt(p, i));
          // One element without a default drops the whole list's, since a shortened list would
          // show a default that is not the real one.
          if (d.is_discarded()) return d;
          list.push_back(d);
        }
        return list;
      }
      case FieldKind::Ref: return t.refGet(p) ? Json(Json::value_t::discarded) : Json();
      case FieldKind::Record: return Json(Json::value_t::discarded);  // an object of its fields' defaults: noise
      case FieldKind::SceneEvent: return Json::array();
    }
    return Json(Json::value_t::discarded);
  }

  const Paths& paths_;
  Json& defs_;
};

// Gives the keys of a prefab instance or of a plain object. Only the first has "prefab" and only
// the second "shape"; the callers forbid additional properties, so the wrong one is refused.
Json ObjectKeys(bool instance) {
  Json props = {
      {"id",
       {{"type", "string"},
        {"pattern", "^[^/:@]+$"},
        {"description", "for references (\"@id\"), unique within the file"}}},
      {"name", {{"type", "string"}}},
      {"active", {{"type", "boolean"}, {"default", true}}},
      {"tag", {{"type", "string"}, {"default", "Untagged"}}},
      {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}, {"default", 0}}},
      {"transform", Ref("transform")},
      {"components", {{"type", "array"}, {"items", Ref("component")}}},
      {"children", {{"type", "array"}, {"items", Ref("object")}}},
  };
  if (instance) {
    props["prefab"] = Ref("prefabPath");
  } else {
    props["shape"] = Ref("shape");
  }
  return props;
}

}  // namespace

Json ContentSchema(const std::string& dir) {
  const Paths paths = Scan(dir);
  Json defs = Json::object();
  SchemaWriter writer(paths, defs);

  Json prefabPaths = Json::array();
  for (const std::string& p : paths.prefabs) prefabPaths.push_back(p);
  defs["prefabPath"] = {{"enum", prefabPaths}, {"description", "a prefab of the folder, such as \"prefabs/coin\""}};
  defs["transform"] = {{"type", "object"},
                       {"properties",
                        {{"position", writer.Value(*TypeOf<Vector3>(), nullptr)},
                         {"rotation", writer.Value(*TypeOf<Quaternion>(), nullptr)},
                         {"scale", writer.Value(*TypeOf<Vector3>(), nullptr)}}},
                       {"additionalProperties", false}};
  defs["sceneEvent"] = {
      {"type", "array"},
      {"items",
       {{"type", "object"},
        {"properties",
         {{"target", {{"type", "string"}, {"pattern", "^(@|prefab:|asset:)"}, {"description", kRefForms}}},
          {"method", {{"type", "string"}, {"minLength", 1}}},
          {"arg", {{"type", {"boolean", "number", "string"}}}}}},
        {"required", {"target", "method"}},
        {"additionalProperties", false}}}};

  // Every component and asset type that can be placed or loaded, with its fields and their defaults.
  Json componentTypes = Json::array(), assetTypes = Json::array();
  Json componentCases = Json::array(), assetCases = Json::array();
  for (const TypeInfo* info : TypeRegistry::All()) {
    // A type without a factory gets no case of its own, but DerivesFrom can still pass through it
    // as a base.
    if (!info->create) continue;
    const bool component = info->kind == TypeKind::Component;
    std::unique_ptr<Object> instance;
    // A constructor that throws costs the type its defaults, not its schema: Field accepts a null
    // instance.
    try {
      instance = info->create();
    } catch (const std::exception&) {
    }
    Json props = Json::object();
    for (const FieldDesc* f : info->AllFields()) props[f->name] = writer.Field(*f, instance.get());
    // Copied before "type" and "enabled" are added, so an object's "shape" block takes the
    // component's fields and nothing else.
    if (component && info->name == "Shape")
      defs["shape"] = {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
    props["type"] = {{"const", info->name}};
    if (component) {
      props["enabled"] = {{"type", "boolean"}, {"default", true}};
    } else {
      props["$schema"] = {{"type", "string"}};
    }
    // The prefix keeps registered names apart from the fixed definitions: a component named
    // "object" becomes "component.object".
    const std::string def = (component ? "component." : "asset.") + info->name;
    defs[def] = {{"type", "object"}, {"properties", props}, {"required", {"type"}}, {"additionalProperties", false}};
    (component ? componentTypes : assetTypes).push_back(info->name);
    (component ? componentCases : assetCases)
        .push_back({{"if", {{"properties", {{"type", {{"const", info->name}}}}}}}, {"then", Ref(def)}});
  }
  // An unknown type matches no case, and a failed "if" without an "else" accepts; this rule is
  // what refuses it.
  componentCases.insert(componentCases.begin(), Json{{"properties", {{"type", {{"enum", componentTypes}}}}}});
  assetCases.insert(assetCases.begin(), Json{{"properties", {{"type", {{"enum", assetTypes}}}}}});
  defs["component"] = {{"type", "object"}, {"required", {"type"}}, {"allOf", componentCases}};
  defs["asset"] = {{"type", "object"}, {"required", {"type"}}, {"allOf", assetCases}};

  defs["plainObject"] = {{"type", "object"}, {"properties", ObjectKeys(false)}, {"additionalProperties", false}};
  defs["prefabInstance"] = {
      {"type", "object"}, {"properties", ObjectKeys(true)}, {"required", {"prefab"}}, {"additionalProperties", false}};
  // The "prefab" key alone picks the form, so a faulty object is reported against one set of keys,
  // not both.
  defs["object"] = {{"if", {{"required", {"prefab"}}}}, {"then", Ref("prefabInstance")}, {"else", Ref("plainObject")}};
  // A file's root object may name its schema.
  Json plainRoot = {{"type", "object"}, {"properties", ObjectKeys(false)}, {"additionalProperties", false}};
  // The root's keys are written out again because plainObject forbids additional properties and
  // would refuse "$schema" even when wrapped.
  plainRoot["properties"]["$schema"] = {{"type", "string"}};
  Json instanceRoot = {
      {"type", "object"}, {"properties", ObjectKeys(true)}, {"required", {"prefab"}}, {"additionalProperties", false}};
  instanceRoot["properties"]["$schema"] = {{"type", "string"}};
  defs["prefab"] = {{"if", {{"required", {"prefab"}}}}, {"then", instanceRoot}, {"else", plainRoot}};
  defs["scene"] = {
      {"type", "object"},
      {"properties", {{"$schema", {{"type", "string"}}}, {"objects", {{"type", "array"}, {"items", Ref("object")}}}}},
      {"additionalProperties", false}};
  // "index" may be left out. "scene" is matched by its prefix only, as Scan gathers no scene
  // paths.
  defs["buildList"] = {{"type", "object"},
                       {"properties",
                        {{"$schema", {{"type", "string"}}},
                         {"scenes",
                          {{"type", "array"},
                           {"items",
                            {{"type", "object"},
                             {"properties",
                              {{"index", {{"type", "integer"}, {"minimum", 0}, {"maximum", 1023}}},
                               {"name", {{"type", "string"}, {"minLength", 1}}},
                               {"scene", {{"type", "string"}, {"pattern", "^scenes/"}}}}},
                             {"required", {"name", "scene"}},
                             {"additionalProperties", false}}}}}}},
                       {"required", {"scenes"}},
                       {"additionalProperties", false}};
  // The keys of "terms" are free, so additionalProperties there describes the values instead of
  // being false.
  defs["localization"] = {{"type", "object"},
                          {"properties",
                           {{"$schema", {{"type", "string"}}},
                            {"code", {{"type", "string"}, {"minLength", 1}}},
                            {"name", {{"type", "string"}, {"minLength", 1}}},
                            {"enabled", {{"type", "boolean"}}},
                            {"terms", {{"type", "object"}, {"additionalProperties", {{"type", "string"}}}}}}},
                          {"required", {"code", "name", "terms"}},
                          {"additionalProperties", false}};

  Json schema = Json::object();
  schema["$schema"] = "https://json-schema.org/draft/2020-12/schema";
  schema["title"] = "lifegame content";
  schema["description"] =
      "A scene, prefab, data asset, build list or localization table of the content folder (content/README.md); "
      "made by `lifegame schema`";
  // Told apart by their keys; a prefab is any other object.
  const auto kind = [](const char* key, const char* def, Json otherwise) {
    return Json{{"if", {{"type", "object"}, {"required", {key}}}}, {"then", Ref(def)}, {"else", otherwise}};
  };
  // The first key present decides: a file with both "type" and "objects" is held to the asset
  // rules, and a scene is known only by its "objects". A value that is not an object falls through
  // to the prefab rules and fails, as both forms there demand an object.
  schema.update(
      kind("type", "asset",
           kind("scenes", "buildList", kind("objects", "scene", kind("terms", "localization", Ref("prefab"))))));
  // This copies defs, so it must come after the last definition is added.
  schema["$defs"] = defs;
  return schema;
}

}  // namespace engine::content
