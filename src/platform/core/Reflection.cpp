/*
 * Keeps the run-time descriptions of registered types and uses them to copy fields, walk
 * references and call methods by name. During static initialisation each registration collects
 * fields and methods in a Draft, which RegisterType turns into a TypeInfo in the shared registry,
 * while FillRecord and FillEnum complete descriptions that other types may already point at.
 * Lookups then go by name or by C++ type and climb to the base type where needed. VisitRefs and
 * CopyFields work on raw instances through each field's address function, and SceneEvent::Invoke
 * finds its methods through the same registry.
 */
#include "platform/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <unordered_map>

#include "platform/core/Debug.h"

namespace engine {
namespace {
struct Registry {
  std::map<std::string, TypeInfo> byName;
  std::unordered_map<std::type_index, std::string> names;
};
// Made on first use, so a registration in another source file can run before this file's own
// statics. It is never deleted, so lookups also work while other statics are being destroyed at
// exit.
Registry& Reg() {
  static Registry* r = new Registry();
  return *r;
}
}  // namespace

namespace detail {
std::string Demangle(const char* mangled) {
  int status = 0;
  // The result is allocated with malloc, so it must go back through free, and only after it is
  // copied into s. On failure the mangled name is returned instead, and free accepts the null
  // pointer.
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string s = (status == 0 && out) ? out : mangled;
  std::free(out);
  return s;
}

namespace {
template <class M>
TypeDesc MakePrimitive(FieldKind kind, const char* name) {
  TypeDesc d;
  d.kind = kind;
  d.name = name;
  d.copy = &CopyValue<M>;
  d.filled = true;
  return d;
}
}  // namespace

// The first call builds all twelve descriptions whatever the kind; later calls only select one.
// The same kind gives the same address each time, so fields can keep the pointer.
const TypeDesc* PrimitiveType(FieldKind kind) {
  // Made on first use: registrations in other files run during static initialisation.
  static const TypeDesc bools = MakePrimitive<bool>(FieldKind::Bool, "bool");
  static const TypeDesc ints = MakePrimitive<int>(FieldKind::Int, "int");
  static const TypeDesc longs = MakePrimitive<std::int64_t>(FieldKind::Int64, "long");
  static const TypeDesc floats = MakePrimitive<float>(FieldKind::Float, "float");
  static const TypeDesc doubles = MakePrimitive<double>(FieldKind::Double, "double");
  static const TypeDesc strings = MakePrimitive<std::string>(FieldKind::String, "string");
  static const TypeDesc vector2s = MakePrimitive<Vector2>(FieldKind::Vector2, "Vector2");
  static const TypeDesc vector3s = MakePrimitive<Vector3>(FieldKind::Vector3, "Vector3");
  static const TypeDesc vector4s = MakePrimitive<Vector4>(FieldKind::Vector4, "Vector4");
  static const TypeDesc quaternions = MakePrimitive<Quaternion>(FieldKind::Quaternion, "Quaternion");
  static const TypeDesc colors = MakePrimitive<Color>(FieldKind::Color, "Color");
  static const TypeDesc sceneEvents = MakePrimitive<SceneEvent>(FieldKind::SceneEvent, "SceneEvent");
  switch (kind) {
    case FieldKind::Bool: return &bools;
    case FieldKind::Int: return &ints;
    case FieldKind::Int64: return &longs;
    case FieldKind::Float: return &floats;
    case FieldKind::Double: return &doubles;
    case FieldKind::String: return &strings;
    case FieldKind::Vector2: return &vector2s;
    case FieldKind::Vector3: return &vector3s;
    case FieldKind::Vector4: return &vector4s;
    case FieldKind::Quaternion: return &quaternions;
    case FieldKind::Color: return &colors;
    case FieldKind::SceneEvent: return &sceneEvents;
    default: return nullptr;  // not a primitive: TypeOf never asks
  }
}

// The name is the demangled C++ one until FillEnum replaces it with the registered name, adds the
// values and sets filled.
TypeDesc* NewEnumType(const std::type_info& type, CopyFn copy, int (*get)(const void*), void (*set)(void*, int)) {
  auto* t = new TypeDesc();  // lives as long as the program, as every description does
  t->kind = FieldKind::Enum;
  t->name = Demangle(type.name());
  t->copy = copy;
  t->enumGet = get;
  t->enumSet = set;
  return t;
}

// Starts without fields. A field of this type may be declared before the record's own registration
// has run, so the pointer is handed out now and FillRecord completes the same object later.
TypeDesc* NewRecordType(const std::type_info& type, CopyFn copy) {
  auto* t = new TypeDesc();
  t->kind = FieldKind::Record;
  t->name = Demangle(type.name());
  t->copy = copy;
  return t;
}

const TypeDesc* NewListType(const TypeDesc* element, std::size_t fixedCount, CopyFn copy,
                            std::size_t (*size)(const void*), void (*resize)(void*, std::size_t),
                            void* (*at)(void*, std::size_t)) {
  auto* t = new TypeDesc();
  t->kind = FieldKind::List;
  t->element = element;
  t->fixedCount = fixedCount;
  // Read at once, so the element must not be null, and its name is the one it has at this moment:
  // a vector of int becomes "list of int", while a record not yet filled gives its demangled name.
  // A fixedCount of 0 with a resize function means a vector; an array passes its length and a null
  // resize.
  t->name = "list of " + element->name;
  t->copy = copy;
  t->listSize = size;
  t->listResize = resize;
  t->listAt = at;
  t->filled = true;
  return t;
}

const TypeDesc* NewRefType(RefTarget target, const std::type_info& type, CopyFn copy, Object* (*get)(const void*),
                           bool (*set)(void*, Object*), Object* (*fromObject)(GameObject&)) {
  auto* t = new TypeDesc();
  t->kind = FieldKind::Ref;
  t->copy = copy;
  t->filled = true;
  t->refTarget = target;
  // Only component and asset references need the target's own type name; the other two targets
  // have fixed names, for example "Ref<GameObject>".
  switch (target) {
    case RefTarget::GameObject: t->refTypeName = "GameObject"; break;
    case RefTarget::Any: t->refTypeName = "Object"; break;
    case RefTarget::Component:
    case RefTarget::Asset: t->refTypeName = Demangle(type.name()); break;
  }
  t->name = "Ref<" + t->refTypeName + ">";
  t->refType = type;
  t->refGet = get;
  t->refSet = set;
  t->refFromObject = fromObject;
  return t;
}

struct Draft {
  std::vector<FieldDesc> fields;
  std::map<std::string, MethodDesc> methods;
};

Draft* NewDraft() { return new Draft(); }

// The returned reference points into a growing vector, so it holds only until the next AddField on
// this draft. Min, Max and Range must therefore be chained directly onto the Field call.
FieldDesc& AddField(Draft& draft, const char* name, const TypeDesc* type, AddressFn address,
                    const MemberBytes& member) {
  FieldDesc& f = draft.fields.emplace_back();
  f.name = name;
  f.type = type;
  f.address = FieldAddress{address, member};
  return f;
}

void AddMethod(Draft& draft, const char* name, MethodArg arg, InvokeFn invoke, const MemberBytes& method) {
  MethodDesc m;
  m.name = name;
  m.arg = arg;
  m.invoke = MethodCall{invoke, method};
  // Keyed by name, so a second method with the same name replaces the first.
  draft.methods[name] = std::move(m);
}

// Owns the draft from here on and frees it on return, after its contents have been moved out. A
// base of typeid(void) means that none was declared. Abstract types come with null create and
// clone, which leaves the TypeInfo's own defaults in place.
void RegisterType(Draft* draft, const char* name, const std::type_info& type, bool component, CreateFn create,
                  CloneFn clone, const std::type_info& base) {
  const std::unique_ptr<Draft> owned(draft);
  TypeInfo info;
  info.name = name;
  info.type = type;
  info.kind = component ? TypeKind::Component : TypeKind::Asset;
  if (create) info.create = create;
  if (clone) info.clone = clone;
  info.ownFields = std::move(draft->fields);
  info.ownMethods = std::move(draft->methods);
  info.base = base;
  TypeRegistry::Register(std::move(info));
}

void FillRecord(Draft* draft, TypeDesc* record, const char* name) {
  const std::unique_ptr<Draft> owned(draft);
  // Fills the object that RecordDesc already gave out, so fields and lists that point at it see
  // these fields without being updated.
  record->fields = std::move(draft->fields);
  record->name = name;
  record->filled = true;
}

void FillEnum(TypeDesc* type, const char* name, std::vector<std::pair<std::string, int>> values) {
  type->enumValues = std::move(values);
  type->name = name;
  type->filled = true;
}
}  // namespace detail

FieldOptions& FieldOptions::Min(double lo) {
  field_->min = lo;
  return *this;
}

FieldOptions& FieldOptions::Max(double hi) {
  field_->max = hi;
  return *this;
}

void TypeRegistry::Register(TypeInfo info) {
  Registry& r = Reg();
  // The name is stored and copied before the move below, which leaves info without its contents.
  // Registering a name again replaces its earlier entry.
  r.names[info.type] = info.name;
  std::string name = info.name;
  r.byName[name] = std::move(info);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto& m = Reg().byName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

// Goes from type to name and then from name to info, so both maps must hold the type for it to be
// found.
const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& n = Reg().names;
  auto it = n.find(type);
  return it == n.end() ? nullptr : Find(it->second);
}

// Object is polymorphic, so typeid gives the exact run-time class. An unregistered subclass gives
// null even if its base is registered.
const TypeInfo* TypeRegistry::FindFor(const Object& obj) { return Find(std::type_index(typeid(obj))); }

// Sorted by name, as the map is ordered. The pointers refer to map nodes, which do not move when
// other types are added.
std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : Reg().byName) out.push_back(&info);
  return out;
}

// Base fields come first: a base with a and b and a derived type with c give a, b, c. If the base
// is not registered, its fields and those of the types above it are left out.
std::vector<const FieldDesc*> TypeInfo::AllFields() const {
  std::vector<const FieldDesc*> out;
  if (base != typeid(void))
    if (const TypeInfo* b = TypeRegistry::Find(base)) out = b->AllFields();
  for (const FieldDesc& f : ownFields) out.push_back(&f);
  return out;
}

// Own fields are searched before the base, so a derived field hides a base field of the same name,
// although AllFields lists both.
const FieldDesc* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldDesc& f : ownFields)
    if (f.name == fieldName) return &f;
  if (base != typeid(void))
    if (const TypeInfo* b = TypeRegistry::Find(base)) return b->FindField(fieldName);
  return nullptr;
}

const MethodDesc* TypeInfo::FindMethod(const std::string& methodName) const {
  auto it = ownMethods.find(methodName);
  if (it != ownMethods.end()) return &it->second;
  if (base != typeid(void))
    if (const TypeInfo* b = TypeRegistry::Find(base)) return b->FindMethod(methodName);
  return nullptr;
}

// Calls visit with the present target of each reference inside value, null included, and stores
// what it returns only if that differs. Lists and records are followed recursively.
void VisitRefs(const TypeDesc& type, void* value, const RefVisitor& visit) {
  switch (type.kind) {
    case FieldKind::Ref: {
      Object* cur = type.refGet(value);
      Object* next = visit(cur);
      // refSet refuses an object of the wrong type, and the reference then keeps its old target.
      if (next != cur) type.refSet(value, next);
      break;
    }
    case FieldKind::List: {
      // Elements of other kinds cannot contain a reference, so a long list of numbers is skipped
      // without a loop.
      if (type.element->kind != FieldKind::Ref && type.element->kind != FieldKind::Record &&
          type.element->kind != FieldKind::List && type.element->kind != FieldKind::SceneEvent)
        break;
      // The size is read once, so visit must not shrink the list being walked.
      const std::size_t n = type.listSize(value);
      for (std::size_t i = 0; i < n; ++i) VisitRefs(*type.element, type.listAt(value, i), visit);
      break;
    }
    case FieldKind::Record:
      for (const FieldDesc& f : type.fields) VisitRefs(*f.type, f.address(value), visit);
      break;
    case FieldKind::SceneEvent: {
      auto* ev = static_cast<SceneEvent*>(value);
      for (SceneCall& call : ev->calls) {
        Object* cur = call.target.get();
        if (Object* next = visit(cur); next != cur) call.target.Reset(next);
        // An object passed as the argument is a reference too, and needs the same treatment as the
        // call's target.
        if (auto* r = std::get_if<Ref<Object>>(&call.arg)) {
          Object* a = r->get();
          if (Object* next = visit(a); next != a) r->Reset(next);
        }
      }
      break;
    }
    default: break;
  }
}

void VisitRefs(const TypeInfo& info, void* instance, const RefVisitor& visit) {
  for (const FieldDesc* f : info.AllFields()) VisitRefs(*f->type, f->address(instance), visit);
}

// Both pointers must be instances of the type info describes. Each field is assigned over the old
// value; members that were not registered stay as they are. The const_cast is there because
// address takes a mutable owner, and src is only read.
void CopyFields(const TypeInfo& info, void* dst, const void* src) {
  for (const FieldDesc* f : info.AllFields()) f->type->copy(f->address(dst), f->address(const_cast<void*>(src)));
}

void SceneEvent::Invoke() const {
  // Copy first: a call may change the list (a listener removing listeners).
  const std::vector<SceneCall> snapshot = calls;
  for (const SceneCall& call : snapshot) {
    Object* target = call.target.get();
    if (!target) continue;  // a destroyed target is skipped, as a missing listener would be
    if (auto* go = dynamic_cast<GameObject*>(target)) {
      if (call.method == "SetActive") {
        // An argument that is not a bool counts as false, so the object is deactivated. This
        // matches the zero value that InvokeMethod uses for a wrong kind.
        go->SetActive(std::holds_alternative<bool>(call.arg) && std::get<bool>(call.arg));
        continue;
      }
      Debug::LogError(Str("scene event: game object '", go->name(), "' has no method '", call.method, "'"));
      continue;
    }
    // Looks up the target's run-time class, so methods of a derived component are found first and
    // those of its bases after. A failed lookup is logged and the remaining calls still run.
    const TypeInfo* info = TypeRegistry::FindFor(*target);
    const MethodDesc* m = info ? info->FindMethod(call.method) : nullptr;
    if (!m) {
      Debug::LogError(Str("scene event: ", info ? info->name : detail::Demangle(typeid(*target).name()),
                          " has no method '", call.method, "'"));
      continue;
    }
    m->invoke(*target, call.arg);
  }
}

}  // namespace engine
