/*
 * Names a scene object by a text path from its root and finds it again from that path. Both ways
 * go through siblings in the same order and count those of one name from zero, so a path stays
 * good only while that order and those names hold. A step that matches nothing gives null.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host/HostRecorder.h"
#include "platform/core/Core.h"

namespace app {

namespace {
// The siblings of an object: its parent's children, or every loaded root.
std::vector<engine::GameObject*> Siblings(const engine::GameObject& object) {
  std::vector<engine::GameObject*> out;
  if (engine::Transform* parent = object.transform().parent()) {
    for (int i = 0; i < parent->childCount(); ++i) out.push_back(&parent->GetChild(i)->gameObject());
  } else {
    out = engine::detail::LoadedRoots();
  }
  return out;
}

// "Name" or "Name#k", k counting the earlier siblings of that name.
std::string Step(const engine::GameObject& object) {
  int before = 0;
  for (engine::GameObject* s : Siblings(object)) {
    if (s == &object) break;
    // The third "Coin" among its siblings has two before it and becomes "Coin#2"; the first stays
    // "Coin".
    if (s->name() == object.name()) ++before;
  }
  // A name with a '#' of its own always gets its place, so that the last '#' is ours.
  const bool plain = before == 0 && object.name().find('#') == std::string::npos;
  return plain ? object.name() : object.name() + "#" + std::to_string(before);
}
}  // namespace

std::string ElementPath(const engine::GameObject& object) {
  std::string path = Step(object);
  for (engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = Step(t->gameObject()) + "/" + path;
  return path;
}

engine::GameObject* FindElement(const std::string& path) {
  std::vector<engine::GameObject*> level = engine::detail::LoadedRoots();
  engine::GameObject* found = nullptr;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t slash = path.find('/', at);
    std::string step = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    int wanted = 0;
    // Only digits after the last '#' are a place: "Coin#2" asks for the third Coin, while "Coin#a"
    // is looked up whole.
    if (const std::size_t hash = step.rfind('#'); hash != std::string::npos && hash + 1 < step.size() &&
                                                  step.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
      wanted = std::atoi(step.c_str() + hash + 1);
      step.resize(hash);
    }
    found = nullptr;
    // The count drops only on a name match, since && skips the decrement otherwise.
    for (engine::GameObject* o : level)
      if (o->name() == step && wanted-- == 0) {
        found = o;
        break;
      }
    // A miss leaves null here, so no half-matched parent is returned.
    if (!found || slash == std::string::npos) break;
    level.clear();
    for (int i = 0; i < found->transform().childCount(); ++i)
      level.push_back(&found->transform().GetChild(i)->gameObject());
    at = slash + 1;
  }
  return found;
}

}  // namespace app
