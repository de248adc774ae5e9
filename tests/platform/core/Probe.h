#pragma once
// Probe: a component that writes every life-cycle hook it receives to a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace testsupport {

struct Journal {
  std::vector<std::string> entries;
  void Add(const std::string& s) { entries.push_back(s); }
  void Clear() { entries.clear(); }
  std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

class Probe : public engine::Component {
 public:
  Journal* journal = nullptr;
  std::string label;
  std::function<void(Probe&)> onUpdate;  // optional extra work in Update

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (journal) journal->Add(label + ":" + hook);
  }
};

}  // namespace testsupport
