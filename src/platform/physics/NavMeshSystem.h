#pragma once
// NavMeshSystem: the engine subsystem that knows the enabled walkable surfaces and moves the enabled
// agents once per frame, after the components' Update (as the engine's navigation does).
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/physics/NavMeshSurface.h"

namespace engine {

class NavMeshAgent;

class NavMeshSystem final : public Subsystem {
 public:
  static constexpr int kOrder = 60;

  static NavMeshSystem& Get();
  static NavMeshSystem* TryGet();

  void Update() override;

  void Add(NavMeshSurface& s);
  void Remove(NavMeshSurface& s);
  void Add(NavMeshAgent& a);
  void Remove(NavMeshAgent& a);

  // Every walkable rectangle of the enabled surfaces whose area is in the mask.
  std::vector<NavMeshArea> Areas(int areaMask) const;

 private:
  std::vector<Ref<NavMeshSurface>> surfaces_;
  std::vector<Ref<NavMeshAgent>> agents_;
  std::vector<Ref<NavMeshAgent>> snapshot_;  // Update's copy of agents_
};

}  // namespace engine
