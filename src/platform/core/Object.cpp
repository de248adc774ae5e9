#include "platform/core/Object.h"

#include <vector>

#include "platform/core/Engine.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Slot 0 stays empty so that a zero slot always means "no object". The table is never freed:
// static Refs may be read during shutdown.
struct SlotTable {
  std::vector<Slot> slots{1};
  std::vector<std::uint32_t> free;
};

SlotTable& Table() {
  static SlotTable* table = new SlotTable();
  return *table;
}

}  // namespace

Object::Object() { Register(); }
Object::Object(const Object&) { Register(); }

void Object::Register() {
  SlotTable& t = Table();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[slot_].object = this;
  generation_ = t.slots[slot_].generation;
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[slot_];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(slot_);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
  SlotTable& t = Table();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

const std::string& Object::GetName() const {
  static const std::string empty;
  return empty;
}

void Object::Destroy(Object* obj) {
  if (!obj || obj->destroyPending_) return;
  if (Engine* e = Engine::TryCurrent()) {
    obj->destroyPending_ = true;
    e->QueueDestroy(obj);
  } else {
    DestroyImmediate(obj);
  }
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  Engine::DestroyNow(obj);
}

}  // namespace engine
