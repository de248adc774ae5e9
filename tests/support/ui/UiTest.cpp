/*
 * Looks up the object first and its widget second; clicking builds on that lookup, while the list
 * of tappable buttons walks the loaded scenes instead.
 */
#include "UiTest.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace testsupport {
namespace {
template <class T>
T* Find(const std::string& nameOrPath) {
  // Null stands for a missing object as well as for an object without a T.
  engine::GameObject* go = engine::GameObject::Find(nameOrPath);
  return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

engine::Button* FindButton(const std::string& nameOrPath) { return Find<engine::Button>(nameOrPath); }
engine::Text* FindText(const std::string& nameOrPath) { return Find<engine::Text>(nameOrPath); }
engine::Toggle* FindToggle(const std::string& nameOrPath) { return Find<engine::Toggle>(nameOrPath); }

bool ClickButton(const std::string& nameOrPath) {
  engine::Button* b = FindButton(nameOrPath);
  if (!b) {
    // Records a non-fatal failure, so the calling test runs on after the false result.
    ADD_FAILURE() << "no active button named '" << nameOrPath << "'";
    return false;
  }
  return b->Click();
}

std::vector<std::string> TappableButtons() {
  std::vector<std::string> out;
  // Buttons that share a name are each listed, so the result can hold duplicates.
  for (const engine::Scene& scene : engine::SceneManager::GetLoadedScenes())
    for (engine::GameObject* root : scene.GetRootGameObjects())
      for (engine::Button* b : root->GetComponentsInChildren<engine::Button>())
        if (b->CanBeTapped()) out.push_back(b->gameObject().name());
  return out;
}

}  // namespace testsupport
