#pragma once
// What the registrations of Reflection.h build: the description of every field type, of every
// registered type's fields and methods, and the registry that finds them by name or by C++ type.
// Its readers are the content loader, Instantiate, the schema and the tools; a registration itself
// needs only Reflection.h.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Reflection.h"

namespace engine {

// Where a field lies inside an instance of its owner: address(owner).
struct FieldAddress {
  detail::AddressFn fn = nullptr;
  detail::MemberBytes member{};
  void* operator()(void* owner) const { return fn(owner, member); }
};

struct FieldDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  FieldAddress address;
  // The values that make sense for a number (each number of a list of them), both ends included:
  // the content loader refuses others. Unbounded unless the registration gives a range.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool bounded() const {
    return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity();
  }
};

struct TypeDesc {
  FieldKind kind = FieldKind::Int;
  std::string name;  // for messages: "int", "list of float", "Ref<Transform>", "LevelInitSettings"
  void (*copy)(void* dst, const void* src) = nullptr;
  bool filled = false;  // records and enums: set once their registration ran

  // Enum: the names and values, and access to a value of any underlying type.
  std::vector<std::pair<std::string, int>> enumValues;
  int (*enumGet)(const void*) = nullptr;
  void (*enumSet)(void*, int) = nullptr;

  // List: std::vector or std::array of `element`.
  const TypeDesc* element = nullptr;
  std::size_t fixedCount = 0;  // std::array size; 0 for a vector
  std::size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, std::size_t) = nullptr;  // null for std::array
  void* (*listAt)(void*, std::size_t) = nullptr;

  // Ref<T>.
  RefTarget refTarget = RefTarget::Any;
  std::string refTypeName;
  std::type_index refType = typeid(void);  // T itself, to find its registered name for messages
  Object* (*refGet)(const void*) = nullptr;
  bool (*refSet)(void*, Object*) = nullptr;         // false (and unchanged) if the object is not a T
  Object* (*refFromObject)(GameObject&) = nullptr;  // the object itself or its component of type T

  // Record: a plain value type with fields of its own.
  std::vector<FieldDesc> fields;
};

// A method callable from scene data: invoke(target, argument).
struct MethodCall {
  detail::InvokeFn fn = nullptr;
  detail::MemberBytes method{};
  void operator()(Object& target, const SceneArg& arg) const { fn(target, arg, method); }
};

struct MethodDesc {
  std::string name;
  using Arg = MethodArg;
  Arg arg = Arg::None;
  MethodCall invoke;
};

enum class TypeKind { Component, Asset };

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  TypeKind kind = TypeKind::Component;
  std::function<std::unique_ptr<Object>()> create;
  std::function<std::unique_ptr<Object>(const Object&)> clone;
  std::vector<FieldDesc> ownFields;
  std::map<std::string, MethodDesc> ownMethods;
  std::type_index base = typeid(void);  // a registered base whose fields and methods are inherited

  // Own fields after the base's (bases first, as a reader of the class expects).
  std::vector<const FieldDesc*> AllFields() const;
  const FieldDesc* FindField(std::string_view name) const;
  const MethodDesc* FindMethod(const std::string& name) const;
};

class TypeRegistry {
 public:
  static void Register(TypeInfo info);
  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* Find(std::type_index type);
  static const TypeInfo* FindFor(const Object& obj);  // by dynamic type
  static std::vector<const TypeInfo*> All();
};

// Calls `visit` with every reference held in `instance` (fields, lists, records, scene events);
// a different returned object is written back when the field accepts it.
using RefVisitor = std::function<Object*(Object*)>;
void VisitRefs(const TypeInfo& info, void* instance, const RefVisitor& visit);
void VisitRefs(const TypeDesc& type, void* value, const RefVisitor& visit);

// Copies the registered fields of `src` into `dst` (same type).
void CopyFields(const TypeInfo& info, void* dst, const void* src);

}  // namespace engine
