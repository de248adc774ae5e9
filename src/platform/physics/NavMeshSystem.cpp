/*
 * Holds the registered walkable surfaces and agents, walks the agents once per Update and gathers
 * the rectangles an area mask lets through. Both lists hold references that can turn null: readers
 * skip those, and the next Remove on the same list erases them.
 */
#include "platform/physics/NavMeshSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/NavMeshAgent.h"

namespace engine {

NavMeshSystem& NavMeshSystem::Get() { return Engine::Current().GetSubsystem<NavMeshSystem>(); }

NavMeshSystem* NavMeshSystem::TryGet() {
  Engine* e = Engine::TryCurrent();
  return e ? e->TryGetSubsystem<NavMeshSystem>() : nullptr;
}

void NavMeshSystem::Update() {
  // A snapshot: an agent's move may add or remove agents. Kept between frames, so that copying it
  // reuses its room.
  snapshot_.assign(agents_.begin(), agents_.end());
  const float dt = Time::deltaTime();
  // The check comes right before each move, since an earlier move in this loop may have disabled
  // or destroyed the agent.
  for (const Ref<NavMeshAgent>& ref : snapshot_)
    if (NavMeshAgent* a = ref.get(); a && a->isActiveAndEnabled()) a->Move(dt);
}

void NavMeshSystem::Add(NavMeshSurface& s) {
  if (std::find(surfaces_.begin(), surfaces_.end(), Ref<NavMeshSurface>(&s)) == surfaces_.end())
    surfaces_.emplace_back(&s);
}

void NavMeshSystem::Remove(NavMeshSurface& s) {
  std::erase_if(surfaces_, [&](const Ref<NavMeshSurface>& r) { return r == &s || !r; });
}

void NavMeshSystem::Add(NavMeshAgent& a) {
  if (std::find(agents_.begin(), agents_.end(), Ref<NavMeshAgent>(&a)) == agents_.end()) agents_.emplace_back(&a);
}

void NavMeshSystem::Remove(NavMeshAgent& a) {
  std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) { return r == &a || !r; });
}

std::vector<NavMeshArea> NavMeshSystem::Areas(int areaMask) const {
  std::vector<NavMeshArea> out;
  for (const Ref<NavMeshSurface>& ref : surfaces_) {
    const NavMeshSurface* s = ref.get();
    if (!s) continue;
    // The range check must precede the shift, which is undefined for negative counts or 32 and up.
    // Mask 5 passes areas 0 and 2; -1 passes all 32.
    for (const NavMeshArea& a : s->WorldAreas())
      if (a.area >= 0 && a.area < 32 && ((static_cast<unsigned>(areaMask) >> a.area) & 1u)) out.push_back(a);
  }
  return out;
}

}  // namespace engine
