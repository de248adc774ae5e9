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
//
// This header holds what a registration and a class with a scene event need, and it is in most
// sources. What the registrations build (type, field and method descriptions, the registry) is in
// TypeRegistry.h, for the few that read it: the content loader, Instantiate, the schema, tools. The
// templates here only take each field's and method's address and type apart; the descriptions are
// made out of line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {

enum class FieldKind {
  Bool,
  Int,
  Int64,
  Float,
  Double,
  String,
  Enum,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  List,
  Ref,
  Record,
  SceneEvent
};

// What a reference may point at.
enum class RefTarget { GameObject, Component, Asset, Any };

// The argument kinds a method callable from scene data may take.
enum class MethodArg { None, Bool, Int, Float, String, Object };

struct TypeDesc;   // TypeRegistry.h
struct FieldDesc;  // TypeRegistry.h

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

// What a registration may add to a field it just declared: Field("_count", &T::_count).Min(0).
class FieldOptions {
 public:
  explicit FieldOptions(FieldDesc& field) : field_(&field) {}
  FieldOptions& Min(double lo);
  FieldOptions& Max(double hi);
  FieldOptions& Range(double lo, double hi) { return Min(lo).Max(hi); }

 private:
  FieldDesc* field_;
};

// --- type descriptors for field types ---

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
  using Element = T;
  static constexpr std::size_t size = N;
};

// The description of a field type, made once per type.
template <class M>
const TypeDesc* TypeOf();

namespace detail {
std::string Demangle(const char* mangled);

// A member pointer travels to the out-of-line code as bytes, so no std::function is built per field
// here; copied back into its own type (a trivially copyable one) it is the same pointer.
using MemberBytes = std::array<unsigned char, 4 * sizeof(void*)>;
template <class P>
MemberBytes ToBytes(const P& p) {
  static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= sizeof(MemberBytes));
  MemberBytes b{};
  std::memcpy(b.data(), &p, sizeof(P));
  return b;
}
template <class P>
P FromBytes(const MemberBytes& b) {
  P p;
  std::memcpy(&p, b.data(), sizeof(P));
  return p;
}

using CopyFn = void (*)(void* dst, const void* src);
using AddressFn = void* (*)(void* owner, const MemberBytes& member);
using InvokeFn = void (*)(Object& target, const SceneArg& arg, const MemberBytes& method);
using CreateFn = std::unique_ptr<Object> (*)();
using CloneFn = std::unique_ptr<Object> (*)(const Object& src);

template <class M>
void CopyValue(void* d, const void* s) {
  *static_cast<M*>(d) = *static_cast<const M*>(s);
}

// Made in Reflection.cpp: the descriptions the templates below ask for.
const TypeDesc* PrimitiveType(FieldKind kind);
TypeDesc* NewEnumType(const std::type_info& type, CopyFn copy, int (*get)(const void*), void (*set)(void*, int));
TypeDesc* NewRecordType(const std::type_info& type, CopyFn copy);
const TypeDesc* NewListType(const TypeDesc* element, std::size_t fixedCount, CopyFn copy,
                            std::size_t (*size)(const void*), void (*resize)(void*, std::size_t),
                            void* (*at)(void*, std::size_t));
const TypeDesc* NewRefType(RefTarget target, const std::type_info& type, CopyFn copy, Object* (*get)(const void*),
                           bool (*set)(void*, Object*), Object* (*fromObject)(GameObject&));

template <class M>
TypeDesc* EnumDesc() {
  static TypeDesc* const d = NewEnumType(
      typeid(M), &CopyValue<M>, [](const void* p) { return static_cast<int>(*static_cast<const M*>(p)); },
      [](void* p, int v) { *static_cast<M*>(p) = static_cast<M>(v); });
  return d;
}

template <class M>
TypeDesc* RecordDesc() {
  static TypeDesc* const d = NewRecordType(typeid(M), &CopyValue<M>);
  return d;
}

template <class M>
const TypeDesc* ListDesc() {
  static const TypeDesc* const d = [] {
    auto size = [](const void* p) { return static_cast<const M*>(p)->size(); };
    auto at = [](void* p, std::size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    if constexpr (IsVector<M>::value) {
      return NewListType(
          TypeOf<typename IsVector<M>::Element>(), 0, &CopyValue<M>, size,
          [](void* p, std::size_t n) { static_cast<M*>(p)->resize(n); }, at);
    } else {
      return NewListType(TypeOf<typename IsArray<M>::Element>(), IsArray<M>::size, &CopyValue<M>, size, nullptr, at);
    }
  }();
  return d;
}

template <class T>
Object* RefFromGameObject(GameObject& go) {
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
    return &go;
  } else if constexpr (std::is_base_of_v<Component, T>) {
    return go.GetComponent<T>();
  } else {
    return nullptr;
  }
}

template <class M>
const TypeDesc* RefDesc() {
  using T = typename IsRef<M>::Target;
  constexpr RefTarget target = std::is_same_v<T, GameObject>     ? RefTarget::GameObject
                               : std::is_base_of_v<Component, T> ? RefTarget::Component
                               : std::is_same_v<T, Object>       ? RefTarget::Any
                                                                 : RefTarget::Asset;
  static const TypeDesc* const d = NewRefType(
      target, typeid(T), &CopyValue<M>, [](const void* p) -> Object* { return static_cast<const M*>(p)->get(); },
      [](void* p, Object* o) -> bool {
        if (!o) {
          static_cast<M*>(p)->Reset();
          return true;
        }
        T* typed = dynamic_cast<T*>(o);
        if (!typed) return false;
        static_cast<M*>(p)->Reset(typed);
        return true;
      },
      &RefFromGameObject<T>);
  return d;
}
}  // namespace detail

template <class M>
const TypeDesc* TypeOf() {
  if constexpr (std::is_same_v<M, bool>) {
    return detail::PrimitiveType(FieldKind::Bool);
  } else if constexpr (std::is_same_v<M, int>) {
    return detail::PrimitiveType(FieldKind::Int);
  } else if constexpr (std::is_same_v<M, std::int64_t>) {
    return detail::PrimitiveType(FieldKind::Int64);
  } else if constexpr (std::is_same_v<M, float>) {
    return detail::PrimitiveType(FieldKind::Float);
  } else if constexpr (std::is_same_v<M, double>) {
    return detail::PrimitiveType(FieldKind::Double);
  } else if constexpr (std::is_same_v<M, std::string>) {
    return detail::PrimitiveType(FieldKind::String);
  } else if constexpr (std::is_same_v<M, Vector2>) {
    return detail::PrimitiveType(FieldKind::Vector2);
  } else if constexpr (std::is_same_v<M, Vector3>) {
    return detail::PrimitiveType(FieldKind::Vector3);
  } else if constexpr (std::is_same_v<M, Vector4>) {
    return detail::PrimitiveType(FieldKind::Vector4);
  } else if constexpr (std::is_same_v<M, Quaternion>) {
    return detail::PrimitiveType(FieldKind::Quaternion);
  } else if constexpr (std::is_same_v<M, Color>) {
    return detail::PrimitiveType(FieldKind::Color);
  } else if constexpr (std::is_same_v<M, SceneEvent>) {
    return detail::PrimitiveType(FieldKind::SceneEvent);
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

namespace detail {
// The fields and methods a registration has named so far (Reflection.cpp).
struct Draft;
Draft* NewDraft();
FieldDesc& AddField(Draft& draft, const char* name, const TypeDesc* type, AddressFn address, const MemberBytes& member);
void AddMethod(Draft& draft, const char* name, MethodArg arg, InvokeFn invoke, const MemberBytes& method);
// Each takes the draft and frees it.
void RegisterType(Draft* draft, const char* name, const std::type_info& type, bool component, CreateFn create,
                  CloneFn clone, const std::type_info& base);
void FillRecord(Draft* draft, TypeDesc* record, const char* name);
void FillEnum(TypeDesc* type, const char* name, std::vector<std::pair<std::string, int>> values);

template <class C, class M>
void* MemberAddress(void* owner, const MemberBytes& b) {
  return &(static_cast<C*>(owner)->*FromBytes<M C::*>(b));
}
template <class C, class M, class P>
struct MemberPart {
  M C::*member;
  P M::*part;
};
template <class C, class M, class P>
void* PartAddress(void* owner, const MemberBytes& b) {
  const auto path = FromBytes<MemberPart<C, M, P>>(b);
  return &((static_cast<C*>(owner)->*path.member).*path.part);
}

// A scene event's argument of the wrong kind reads as the kind's zero value.
template <class T, class P>
void InvokeMethod(Object& target, const SceneArg& a, const MemberBytes& b) {
  T& t = static_cast<T&>(target);
  const P m = FromBytes<P>(b);
  if constexpr (std::is_same_v<P, void (T::*)()>) {
    (t.*m)();
  } else if constexpr (std::is_same_v<P, void (T::*)(bool)>) {
    (t.*m)(std::holds_alternative<bool>(a) ? std::get<bool>(a) : false);
  } else if constexpr (std::is_same_v<P, void (T::*)(int)>) {
    (t.*m)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
  } else if constexpr (std::is_same_v<P, void (T::*)(float)>) {
    (t.*m)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.f);
  } else {
    static const std::string empty;
    (t.*m)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : empty);
  }
}
}  // namespace detail

template <class C>
class FieldListBuilder {
 public:
  FieldListBuilder() : draft_(detail::NewDraft()) {}
  FieldListBuilder(const FieldListBuilder&) = delete;
  FieldListBuilder& operator=(const FieldListBuilder&) = delete;

  template <class M>
  FieldOptions Field(const char* name, M C::*member) {
    return FieldOptions(
        detail::AddField(*draft_, name, TypeOf<M>(), &detail::MemberAddress<C, M>, detail::ToBytes(member)));
  }
  // A field that lies inside a member, named as the scene file writes it: a widget event's scene
  // listeners, Field("onClick", &Button::onClick, &UiEvent<>::persistent).
  template <class M, class P>
  FieldOptions Field(const char* name, M C::*member, P M::*part) {
    return FieldOptions(detail::AddField(*draft_, name, TypeOf<P>(), &detail::PartAddress<C, M, P>,
                                         detail::ToBytes(detail::MemberPart<C, M, P>{member, part})));
  }

 protected:
  detail::Draft* draft_;  // handed on (and freed) by the derived builder's destructor
};

template <class T>
class TypeBuilder : public FieldListBuilder<T> {
 public:
  explicit TypeBuilder(const char* name) : name_(name) {}

  template <class B>
  void Base() {
    static_assert(std::is_base_of_v<B, T>);
    base_ = &typeid(B);
  }

  void Method(const char* name, void (T::*m)()) { Add(name, MethodArg::None, m); }
  void Method(const char* name, void (T::*m)(bool)) { Add(name, MethodArg::Bool, m); }
  void Method(const char* name, void (T::*m)(int)) { Add(name, MethodArg::Int, m); }
  void Method(const char* name, void (T::*m)(float)) { Add(name, MethodArg::Float, m); }
  void Method(const char* name, void (T::*m)(const std::string&)) { Add(name, MethodArg::String, m); }

  ~TypeBuilder() {
    detail::CreateFn create = nullptr;
    detail::CloneFn clone = nullptr;
    if constexpr (!std::is_abstract_v<T>) {
      create = [] { return MakeObject(new T()); };
      clone = [](const Object& src) { return MakeObject(new T(static_cast<const T&>(src))); };
    }
    detail::RegisterType(this->draft_, name_, typeid(T), std::is_base_of_v<Component, T>, create, clone, *base_);
  }

 private:
  static std::unique_ptr<Object> MakeObject(T* made) {
    if constexpr (std::is_base_of_v<Component, T>) made->template SetFrameHooksOf<T>();
    return std::unique_ptr<Object>(made);
  }
  template <class P>
  void Add(const char* name, MethodArg arg, P method) {
    detail::AddMethod(*this->draft_, name, arg, &detail::InvokeMethod<T, P>, detail::ToBytes(method));
  }
  const char* name_;
  const std::type_info* base_ = &typeid(void);
};

template <class R>
class RecordBuilder : public FieldListBuilder<R> {
 public:
  explicit RecordBuilder(const char* name) : name_(name) {}
  ~RecordBuilder() { detail::FillRecord(this->draft_, detail::RecordDesc<R>(), name_); }

 private:
  const char* name_;
};

template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(const char* name) : name_(name) {}
  void Value(const char* name, E value) { values_.emplace_back(name, static_cast<int>(value)); }
  ~EnumBuilder() { detail::FillEnum(detail::EnumDesc<E>(), name_, std::move(values_)); }

 private:
  const char* name_;
  std::vector<std::pair<std::string, int>> values_;
};

}  // namespace engine

#define ENGINE_REFLECT_CAT2(a, b) a##b
#define ENGINE_REFLECT_CAT(a, b) ENGINE_REFLECT_CAT2(a, b)

// Registration blocks run once at start-up; the body calls Field / Method / Base / Value, and the
// builder registers what it was told when the temporary goes away.
#define ENGINE_REFLECT_BLOCK(Builder, Type, Id)                             \
  namespace {                                                               \
  struct Id : ::engine::Builder<Type> {                                     \
    Id();                                                                   \
  };                                                                        \
  [[maybe_unused]] const bool ENGINE_REFLECT_CAT(Id, _done) = (Id(), true); \
  }                                                                         \
  Id::Id() : ::engine::Builder<Type>(#Type)

#define ENGINE_COMPONENT(Type) ENGINE_REFLECT_BLOCK(TypeBuilder, Type, ENGINE_REFLECT_CAT(EngineReg_, __LINE__))
#define ENGINE_ASSET(Type) ENGINE_REFLECT_BLOCK(TypeBuilder, Type, ENGINE_REFLECT_CAT(EngineReg_, __LINE__))
#define ENGINE_RECORD(Type) ENGINE_REFLECT_BLOCK(RecordBuilder, Type, ENGINE_REFLECT_CAT(EngineReg_, __LINE__))
#define ENGINE_ENUM(Type) ENGINE_REFLECT_BLOCK(EnumBuilder, Type, ENGINE_REFLECT_CAT(EngineReg_, __LINE__))
