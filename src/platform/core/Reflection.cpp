/*
 * Keeps the table of registered types and does the work that needs only a type's description and
 * an untyped pointer. Lookups by name, type or object end in the same name-keyed map, and
 * inherited members are found by following each type's base through it. Reference visiting and
 * field copying walk the resulting field list by address, and scene events use the table to turn a
 * method name into a call.
 */
#include "platform/core/Reflection.h"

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
// Built on first use, so registration blocks in other translation units can run in whatever order
// static initialisation takes, and never freed, so lookups still work during static destruction.
Registry& Reg() {
  static Registry* r = new Registry();
  return *r;
}
}  // namespace

namespace detail {
// The demangler returns a malloc'ed buffer, hence free; on failure the mangled name is returned
// unchanged.
std::string Demangle(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string s = (status == 0 && out) ? out : mangled;
  std::free(out);
  return s;
}
}  // namespace detail

void TypeRegistry::Register(TypeInfo info) {
  Registry& r = Reg();
  r.names[info.type] = info.name;
  std::string name = info.name;
  // Map nodes do not move, so pointers given out by Find and All survive later registrations.
  // Registering a name again overwrites its entry in place.
  r.byName[name] = std::move(info);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto& m = Reg().byName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

// Matches the exact type only: an unregistered class derived from a registered one gives null.
const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& n = Reg().names;
  auto it = n.find(type);
  return it == n.end() ? nullptr : Find(it->second);
}

const TypeInfo* TypeRegistry::FindFor(const Object& obj) { return Find(std::type_index(typeid(obj))); }

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : Reg().byName) out.push_back(&info);
  return out;
}

std::vector<const FieldDesc*> TypeInfo::AllFields() const {
  std::vector<const FieldDesc*> out;
  if (base != typeid(void))
    if (const TypeInfo* b = TypeRegistry::Find(base)) out = b->AllFields();
  for (const FieldDesc& f : ownFields) out.push_back(&f);
  return out;
}

// Own fields are searched before the base's, so a field that reuses a base name hides it here,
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

void VisitRefs(const TypeDesc& type, void* value, const RefVisitor& visit) {
  switch (type.kind) {
    case FieldKind::Ref: {
      Object* cur = type.refGet(value);
      // The visitor also sees null, for empty references and for targets already gone. Returning
      // null for a gone target leaves the field as it was.
      Object* next = visit(cur);
      if (next != cur) type.refSet(value, next);
      break;
    }
    case FieldKind::List: {
      // Elements of other kinds cannot hold a reference, so a long list of floats costs one test
      // instead of a walk.
      if (type.element->kind != FieldKind::Ref && type.element->kind != FieldKind::Record &&
          type.element->kind != FieldKind::List && type.element->kind != FieldKind::SceneEvent)
        break;
      // The size is read once, so the visitor must not resize the list being walked.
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
        // A call can hold two references, its target and an object argument; both are visited.
        Object* cur = call.target.get();
        if (Object* next = visit(cur); next != cur) call.target.Reset(next);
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

void CopyFields(const TypeInfo& info, void* dst, const void* src) {
  // Copied references still name the source's targets until VisitRefs redirects them. The
  // const_cast is there because address takes a mutable pointer; the source is only read.
  for (const FieldDesc* f : info.AllFields()) f->type->copy(f->address(dst), f->address(const_cast<void*>(src)));
}

void SceneEvent::Invoke() const {
  // Copy first: a call may change the list (a listener removing listeners).
  const std::vector<SceneCall> snapshot = calls;
  for (const SceneCall& call : snapshot) {
    // Resolved just before each call, so a target that an earlier call destroyed immediately is
    // skipped, while one merely pending destruction is still called.
    Object* target = call.target.get();
    if (!target) continue;  // a destroyed target is skipped, as a missing listener would be
    if (auto* go = dynamic_cast<GameObject*>(target)) {
      if (call.method == "SetActive") {
        // An argument that is not a bool counts as false, so an int 1 deactivates the object.
        go->SetActive(std::holds_alternative<bool>(call.arg) && std::get<bool>(call.arg));
        continue;
      }
      Debug::LogError(Str("scene event: game object '", go->name(), "' has no method '", call.method, "'"));
      continue;
    }
    const TypeInfo* info = TypeRegistry::FindFor(*target);
    const MethodDesc* m = info ? info->FindMethod(call.method) : nullptr;
    if (!m) {
      Debug::LogError(Str("scene event: ", info ? info->name : detail::Demangle(typeid(*target).name()),
                          " has no method '", call.method, "'"));
      continue;
    }
    // The method was looked up from the target's dynamic type, which is what the wrapper's
    // unchecked downcast relies on. An argument of the wrong type becomes false, 0 or an empty
    // string, not an error.
    m->invoke(*target, call.arg);
  }
}

}  // namespace engine
