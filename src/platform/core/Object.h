#pragma once
// Base of everything the engine owns by identity: game objects, components and assets.
// Identity lives in a slot table so that Ref<T> handles can tell, in O(1), that their target is gone.
#include <cstdint>
#include <string>

namespace engine {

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
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation);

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
