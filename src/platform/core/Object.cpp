/*
 * Gives every Object a slot in a shared table and a generation number, and routes destruction
 * through the engine. Slots are reused, so a slot number identifies an object only together with
 * its generation.
 */
#include "platform/core/Object.h"

#include <vector>

#include "platform/core/Engine.h"

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

// Slot 0 stays empty so that a zero slot always means "no object". The table is never freed:
// static Refs may be read during shutdown.
struct SlotTable {
  std::vector<Slot> slots{1};
  std::vector<std::uint32_t> free;
};

void Publish(const SlotTable& t);

SlotTable& Table() {
  static SlotTable* table = [] {
    auto* t = new SlotTable();
    Publish(*t);
    return t;
  }();
  return *table;
}

void Publish(const SlotTable& t) {
  detail::g_objectSlots = {t.slots.data(), static_cast<std::uint32_t>(t.slots.size())};
}

}  // namespace

namespace detail {
ObjectSlotView g_objectSlots;
}  // namespace detail

Object::Object() { Register(); }
// A copy takes its own slot and generation instead of sharing the source's identity.
Object::Object(const Object&) { Register(); }

void Object::Register() {
  SlotTable& t = Table();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
    // Growing the vector may move its storage, so the published pointer and size must be
    // refreshed; reusing a free slot changes neither.
    Publish(t);
  }
  t.slots[slot_].object = this;
  generation_ = t.slots[slot_].generation;
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[slot_];
  s.object = nullptr;
  // If slot 5 dies at generation 3, its next owner gets generation 4, so a saved pair (5, 3) no
  // longer matches.
  ++s.generation;
  t.free.push_back(slot_);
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
