#pragma once
// Base of everything the engine owns by identity: game objects, components and assets.
// Identity lives in a slot table so that Ref<T> handles can tell, in O(1), that their target is gone.
#include <cstdint>
#include <string>

namespace engine {

class Object;

namespace detail {
// The identity table as Object::Resolve reads it: kept current by Object.cpp whenever the table grows,
// so that the check every Ref and hub callback makes is a few loads, not a call.
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
struct ObjectSlotView {
  const ObjectSlot* slots = nullptr;
  std::uint32_t count = 0;
};
extern ObjectSlotView g_objectSlots;
}  // namespace detail

class Object {
 public:
  Object();
  // A copy is a new object with a new identity (Instantiate relies on this).
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  std::uint32_t GetInstanceID() const { return slot_; }
  std::uint32_t generation() const { return generation_; }

  // True from Destroy() until the end of the frame, when the object goes away.
  bool destroyPending() const { return destroyPending_; }

  virtual const std::string& GetName() const;

  // Destroy takes effect at the end of the frame; until then the object reads as present.
  static void Destroy(Object* obj);
  static void DestroyImmediate(Object* obj);

  // Slot table look-up used by Ref<T>: the object, or null if that identity is gone.
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation) {
    const detail::ObjectSlotView& t = detail::g_objectSlots;
    if (slot >= t.count) return nullptr;
    const detail::ObjectSlot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
  }

 protected:
  friend class Engine;
  friend class GameObject;
  void MarkDestroyPending() { destroyPending_ = true; }

 private:
  void Register();
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  bool destroyPending_ = false;
};

}  // namespace engine
