#pragma once
// Test components for the physics tests: a recorder of contact callbacks and a mover.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace physicstest {

// Records every contact callback as "<Hook> <other object's name>".
struct ContactRecorder : engine::Component {
  std::vector<std::string> events;
  std::vector<engine::Collision> collisions;        // the Collision of every OnCollisionEnter
  std::function<void(const std::string&)> onEvent;  // runs after recording (a test's reaction)

  void Record(const std::string& hook, const engine::Collider& other) {
    events.push_back(hook + " " + other.gameObject().name());
    if (onEvent) onEvent(hook);
  }
  void OnTriggerEnter(engine::Collider& o) override { Record("TriggerEnter", o); }
  void OnTriggerStay(engine::Collider& o) override { Record("TriggerStay", o); }
  void OnTriggerExit(engine::Collider& o) override { Record("TriggerExit", o); }
  void OnCollisionEnter(engine::Collision& c) override {
    collisions.push_back(c);
    Record("CollisionEnter", *c.collider);
  }
  void OnCollisionStay(engine::Collision& c) override { Record("CollisionStay", *c.collider); }
  void OnCollisionExit(engine::Collision& c) override { Record("CollisionExit", *c.collider); }

  int Count(const std::string& hook) const {
    int n = 0;
    for (const std::string& e : events)
      if (e.rfind(hook + " ", 0) == 0) ++n;
    return n;
  }
};

// Moves its object by `velocity` per second of game time, in Update (as game code moves transforms).
struct Mover : engine::Component {
  engine::Vector3 velocity{0, 0, 0};
  void Update() override { transform().Translate(velocity * engine::Time::deltaTime(), engine::Space::World); }
};

// Sets its body's velocity in every FixedUpdate (as the joystick controller drives its character).
struct VelocityDriver : engine::Component {
  engine::Vector3 velocity{0, 0, 0};
  void FixedUpdate() override;
};

}  // namespace physicstest
