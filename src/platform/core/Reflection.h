#pragma once
// Reflection of configuration fields: one registration per component, asset, record and enum type,
// written beside the class's code:
//
//   ENGINE_COMPONENT(Mover) {
//     Field("_speed", &Mover::_speed);
//     Field("_target", &Mover::_target);
//     Method("Jump", &Mover::Jump);   // callable from scene events and button listeners
//   }
//   ENGINE_RECORD(LevelInitSettings) { Field("_title", &LevelInitSettings::_title); }
//   ENGINE_ENUM(ColorType) { Value("Red", ColorType::Red); Value("Blue", ColorType::Blue); }
//
// The registry gives the content loader each type's name, a factory, its fields with their types and a
// clone; Instantiate uses the same field list to point copied references at the copies.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {


enum class FieldKind {
  Bool, Int, Int64, Float, Double, String, Enum, Vector2, Vector3, Vector4, Quaternion, Color,
  List, Ref, Record, SceneEvent
};

struct TypeDesc;

struct FieldDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  std::function<void*(void*)> address;  // the field inside an instance of its owner
  // The values that make sense for a number (each number of a list of them), both ends included:
  // the content loader refuses others. Unbounded unless the registration gives a range.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool bounded() const { return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity(); }
};

// What a registration may add to a field it just declared: Field("_count", &T::_count).Min(0).
class FieldOptions {
 public:
  explicit FieldOptions(FieldDesc& field) : field_(field) {}
  FieldOptions& Min(double lo) {
    field_.min = lo;
    return *this;
  }
  FieldOptions& Max(double hi) {
    field_.max = hi;
    return *this;
  }
  FieldOptions& Range(double lo, double hi) { return Min(lo).Max(hi); }

 private:
  FieldDesc& field_;
};

// What a reference may point at.
enum class RefTarget { GameObject, Component, Asset, Any };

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
  bool (*refSet)(void*, Object*) = nullptr;       // false (and unchanged) if the object is not a T
  Object* (*refFromObject)(GameObject&) = nullptr;  // the object itself or its component of type T

  // Record: a plain value type with fields of its own.
  std::vector<FieldDesc> fields;
};

// The argument a scene event passes to its method.
using SceneArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

// One entry of a scene event: call `method` on `target`.
struct SceneCall {
  Ref<Object> target;
  std::string method;
  SceneArg arg;
};

// A list of calls configured in scene data (a button's listeners, a "finished" hook...).
class SceneEvent {
 public:
  std::vector<SceneCall> calls;
  void Invoke() const;
  bool empty() const { return calls.empty(); }
  std::size_t GetPersistentEventCount() const { return calls.size(); }
};

struct MethodDesc {
  std::string name;
  enum class Arg { None, Bool, Int, Float, String, Object } arg = Arg::None;
  std::function<void(Object&, const SceneArg&)> invoke;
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

// --- type descriptors for field types ---

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T> struct IsArray : std::false_type {};
template <class T, std::size_t N> struct IsArray<std::array<T, N>> : std::true_type {
  using Element = T;
  static constexpr std::size_t size = N;
};

template <class M> const TypeDesc* TypeOf();

namespace detail {
std::string Demangle(const char* mangled);
template <class M> void CopyValue(void* d, const void* s) { *static_cast<M*>(d) = *static_cast<const M*>(s); }

template <class M> TypeDesc MakePrimitive(FieldKind kind, const char* name) {
  TypeDesc d;
  d.kind = kind;
  d.name = name;
  d.copy = &CopyValue<M>;
  d.filled = true;
  return d;
}

template <class M> TypeDesc* EnumDesc() {
  static TypeDesc d = [] {
    TypeDesc t;
    t.kind = FieldKind::Enum;
    t.name = Demangle(typeid(M).name());
    t.copy = &CopyValue<M>;
    t.enumGet = [](const void* p) { return static_cast<int>(*static_cast<const M*>(p)); };
    t.enumSet = [](void* p, int v) { *static_cast<M*>(p) = static_cast<M>(v); };
    return t;
  }();
  return &d;
}

template <class M> TypeDesc* RecordDesc() {
  static TypeDesc d = [] {
    TypeDesc t;
    t.kind = FieldKind::Record;
    t.name = Demangle(typeid(M).name());
    t.copy = &CopyValue<M>;
    return t;
  }();
  return &d;
}

template <class M> const TypeDesc* ListDesc() {
  static const TypeDesc d = [] {
    TypeDesc t;
    t.kind = FieldKind::List;
    if constexpr (IsVector<M>::value) {
      using E = typename IsVector<M>::Element;
      t.element = TypeOf<E>();
      t.listResize = [](void* p, std::size_t n) { static_cast<M*>(p)->resize(n); };
    } else {
      using E = typename IsArray<M>::Element;
      t.element = TypeOf<E>();
      t.fixedCount = IsArray<M>::size;
    }
    t.name = "list of " + t.element->name;
    t.copy = &CopyValue<M>;
    t.listSize = [](const void* p) { return static_cast<const M*>(p)->size(); };
    t.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    t.filled = true;
    return t;
  }();
  return &d;
}

template <class T> Object* RefFromGameObject(GameObject& go) {
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
    return &go;
  } else if constexpr (std::is_base_of_v<Component, T>) {
    return go.GetComponent<T>();
  } else {
    return nullptr;
  }
}

template <class M> const TypeDesc* RefDesc() {
  using T = typename IsRef<M>::Target;
  static const TypeDesc d = [] {
    TypeDesc t;
    t.kind = FieldKind::Ref;
    t.copy = &CopyValue<M>;
    t.filled = true;
    if constexpr (std::is_same_v<T, GameObject>) {
      t.refTarget = RefTarget::GameObject;
      t.refTypeName = "GameObject";
    } else if constexpr (std::is_base_of_v<Component, T>) {
      t.refTarget = RefTarget::Component;
      t.refTypeName = Demangle(typeid(T).name());
    } else if constexpr (std::is_same_v<T, Object>) {
      t.refTarget = RefTarget::Any;
      t.refTypeName = "Object";
    } else {
      t.refTarget = RefTarget::Asset;
      t.refTypeName = Demangle(typeid(T).name());
    }
    t.name = "Ref<" + t.refTypeName + ">";
    t.refType = typeid(T);
    t.refGet = [](const void* p) -> Object* { return static_cast<const M*>(p)->get(); };
    t.refSet = [](void* p, Object* o) -> bool {
      if (!o) {
        static_cast<M*>(p)->Reset();
        return true;
      }
      T* typed = dynamic_cast<T*>(o);
      if (!typed) return false;
      static_cast<M*>(p)->Reset(typed);
      return true;
    };
    t.refFromObject = &RefFromGameObject<T>;
    return t;
  }();
  return &d;
}
}  // namespace detail

template <class M> const TypeDesc* TypeOf() {
  if constexpr (std::is_same_v<M, bool>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::Bool, "bool");
    return &d;
  } else if constexpr (std::is_same_v<M, int>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::Int, "int");
    return &d;
  } else if constexpr (std::is_same_v<M, std::int64_t>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::Int64, "long");
    return &d;
  } else if constexpr (std::is_same_v<M, float>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::Float, "float");
    return &d;
  } else if constexpr (std::is_same_v<M, double>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::Double, "double");
    return &d;
  } else if constexpr (std::is_same_v<M, std::string>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::String, "string");
    return &d;
  } else if constexpr (std::is_same_v<M, Vector2>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::Vector2, "Vector2");
    return &d;
  } else if constexpr (std::is_same_v<M, Vector3>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::Vector3, "Vector3");
    return &d;
  } else if constexpr (std::is_same_v<M, Vector4>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::Vector4, "Vector4");
    return &d;
  } else if constexpr (std::is_same_v<M, Quaternion>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::Quaternion, "Quaternion");
    return &d;
  } else if constexpr (std::is_same_v<M, Color>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::Color, "Color");
    return &d;
  } else if constexpr (std::is_same_v<M, SceneEvent>) {
    static const TypeDesc d = detail::MakePrimitive<M>(FieldKind::SceneEvent, "SceneEvent");
    return &d;
  } else if constexpr (std::is_enum_v<M>) {
    return detail::EnumDesc<M>();
  } else if constexpr (IsVector<M>::value || IsArray<M>::value) {
    return detail::ListDesc<M>();
  } else if constexpr (IsRef<M>::value) {
    return detail::RefDesc<M>();
  } else {
    static_assert(std::is_class_v<M> && std::is_copy_assignable_v<M>,
                  "field type must be a primitive, enum, vector, array, Ref, SceneEvent or registered record");
    return detail::RecordDesc<M>();
  }
}

// --- registration builders ---

template <class C>
class FieldListBuilder {
 public:
  template <class M>
  FieldOptions Field(const char* name, M C::*member) {
    FieldDesc f;
    f.name = name;
    f.type = TypeOf<M>();
    f.address = [member](void* owner) -> void* { return &(static_cast<C*>(owner)->*member); };
    fields_.push_back(std::move(f));
    return FieldOptions(fields_.back());
  }

 protected:
  std::vector<FieldDesc> fields_;
};

template <class T>
class TypeBuilder : public FieldListBuilder<T> {
 public:
  explicit TypeBuilder(const char* name) : name_(name) {}

  template <class B>
  void Base() {
    static_assert(std::is_base_of_v<B, T>);
    base_ = typeid(B);
  }

  void Method(const char* name, void (T::*m)()) {
    Add(name, MethodDesc::Arg::None, [m](Object& o, const SceneArg&) { (static_cast<T&>(o).*m)(); });
  }
  void Method(const char* name, void (T::*m)(bool)) {
    Add(name, MethodDesc::Arg::Bool, [m](Object& o, const SceneArg& a) {
      (static_cast<T&>(o).*m)(std::holds_alternative<bool>(a) ? std::get<bool>(a) : false);
    });
  }
  void Method(const char* name, void (T::*m)(int)) {
    Add(name, MethodDesc::Arg::Int, [m](Object& o, const SceneArg& a) {
      (static_cast<T&>(o).*m)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
    });
  }
  void Method(const char* name, void (T::*m)(float)) {
    Add(name, MethodDesc::Arg::Float, [m](Object& o, const SceneArg& a) {
      (static_cast<T&>(o).*m)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.f);
    });
  }
  void Method(const char* name, void (T::*m)(const std::string&)) {
    Add(name, MethodDesc::Arg::String, [m](Object& o, const SceneArg& a) {
      static const std::string empty;
      (static_cast<T&>(o).*m)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : empty);
    });
  }

  ~TypeBuilder() {
    TypeInfo info;
    info.name = name_;
    info.type = typeid(T);
    info.kind = std::is_base_of_v<Component, T> ? TypeKind::Component : TypeKind::Asset;
    if constexpr (!std::is_abstract_v<T>) {
      info.create = [] { return MakeObject(new T()); };
      info.clone = [](const Object& src) { return MakeObject(new T(static_cast<const T&>(src))); };
    }
    info.ownFields = std::move(this->fields_);
    info.ownMethods = std::move(methods_);
    info.base = base_;
    TypeRegistry::Register(std::move(info));
  }

 private:
  static std::unique_ptr<Object> MakeObject(T* made) {
    if constexpr (std::is_base_of_v<Component, T>) made->template SetFrameHooksOf<T>();
    return std::unique_ptr<Object>(made);
  }
  void Add(const char* name, MethodDesc::Arg arg, std::function<void(Object&, const SceneArg&)> fn) {
    MethodDesc m;
    m.name = name;
    m.arg = arg;
    m.invoke = std::move(fn);
    methods_[name] = std::move(m);
  }
  const char* name_;
  std::map<std::string, MethodDesc> methods_;
  std::type_index base_ = typeid(void);
};

template <class R>
class RecordBuilder : public FieldListBuilder<R> {
 public:
  explicit RecordBuilder(const char* name) : name_(name) {}
  ~RecordBuilder() {
    TypeDesc* d = detail::RecordDesc<R>();
    d->fields = std::move(this->fields_);
    d->name = name_;
    d->filled = true;
  }

 private:
  const char* name_;
};

template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(const char* name) : name_(name) {}
  void Value(const char* name, E value) { values_.emplace_back(name, static_cast<int>(value)); }
  ~EnumBuilder() {
    TypeDesc* d = detail::EnumDesc<E>();
    d->enumValues = std::move(values_);
    d->name = name_;
    d->filled = true;
  }

 private:
  const char* name_;
  std::vector<std::pair<std::string, int>> values_;
};

// Copies the registered fields of `src` into `dst` (same type).
void CopyFields(const TypeInfo& info, void* dst, const void* src);

}  // namespace engine

#define ENGINE_REFLECT_CAT2(a, b) a##b
#define ENGINE_REFLECT_CAT(a, b) ENGINE_REFLECT_CAT2(a, b)

// Registration blocks run once at start-up; the body calls Field / Method / Base / Value, and the
// builder registers what it was told when the temporary goes away.
#define ENGINE_REFLECT_BLOCK(Builder, Type, Id)                                   \
  namespace {                                                                     \
  struct Id : ::engine::Builder<Type> {                                           \
    Id();                                                                         \
  };                                                                              \
  [[maybe_unused]] const bool ENGINE_REFLECT_CAT(Id, _done) = (Id(), true);       \
  }                                                                               \
  Id::Id() : ::engine::Builder<Type>(#Type)

#define ENGINE_COMPONENT(Type) ENGINE_REFLECT_BLOCK(TypeBuilder, Type, ENGINE_REFLECT_CAT(EngineReg_, __LINE__))
#define ENGINE_ASSET(Type) ENGINE_REFLECT_BLOCK(TypeBuilder, Type, ENGINE_REFLECT_CAT(EngineReg_, __LINE__))
#define ENGINE_RECORD(Type) ENGINE_REFLECT_BLOCK(RecordBuilder, Type, ENGINE_REFLECT_CAT(EngineReg_, __LINE__))
#define ENGINE_ENUM(Type) ENGINE_REFLECT_BLOCK(EnumBuilder, Type, ENGINE_REFLECT_CAT(EngineReg_, __LINE__))
