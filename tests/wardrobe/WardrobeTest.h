#pragma once
// WardrobeTest: an engine with helpers for the appearance tests: materials that live as long as the
// test, renderers with a number of slots, and components configured before they wake.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace wardrobetest {

class WardrobeTest : public testsupport::EngineTest {
 protected:
  engine::Material* Mat(const std::string& name) {
    mats_.push_back(std::make_unique<engine::Material>());
    mats_.back()->SetName(name);
    return mats_.back().get();
  }
  std::vector<engine::Ref<engine::Material>> Mats(const std::vector<std::string>& names) {
    std::vector<engine::Ref<engine::Material>> out;
    for (const auto& n : names) out.emplace_back(Mat(n));
    return out;
  }
  // A renderer whose `slots` slots all show the material "scene".
  engine::MeshRenderer* Rend(const std::string& name, int slots, engine::Transform* parent = nullptr) {
    auto* r = Add<engine::MeshRenderer>(Make(name, parent));
    if (!scene_) scene_ = Mat("scene");
    for (int i = 0; i < slots; ++i) r->_materials.emplace_back(scene_);
    return r;
  }
  engine::Material* SceneMat() {
    if (!scene_) scene_ = Mat("scene");
    return scene_;
  }
  static std::string Slot(const engine::Renderer& r, int slot) {
    const auto m = r.materials();
    return slot < static_cast<int>(m.size()) && m[static_cast<std::size_t>(slot)]
               ? m[static_cast<std::size_t>(slot)]->GetName()
               : "";
  }

  // An object that wakes only after `configure` has set the component's fields.
  template <class T>
  T* Wake(const std::string& name, const std::function<void(T&)>& configure, engine::Transform* parent = nullptr) {
    engine::GameObject* go = Make(name, parent);
    go->SetActive(false);
    T* c = Add<T>(go);
    configure(*c);
    go->SetActive(true);
    return c;
  }
  engine::GameObject* Hidden(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = Make(name, parent);
    go->SetActive(false);
    return go;
  }
  static void SetLevel(int level) { engine::PlayerPrefs::SetInt("Levelnew_", level); }

 private:
  std::vector<std::unique_ptr<engine::Material>> mats_;
  engine::Material* scene_ = nullptr;
};

}  // namespace wardrobetest
