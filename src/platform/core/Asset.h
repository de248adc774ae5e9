#pragma once
// Asset: shared data that scenes refer to by path (materials, sprites, clips, data assets).
// The content loader owns the assets it loads; scene objects refer to them with Ref<T>.
#include <string>

#include "platform/core/Object.h"

namespace engine {

class Asset : public Object {
 public:
  Asset() = default;
  Asset(const Asset&) = default;
  const std::string& name() const { return name_; }
  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Content path, such as "materials/hair_brown"; empty for assets made in code.
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

 private:
  std::string name_;
  std::string path_;
};

// Data assets of the game (settings, tables) derive from this, as designers know them.
using ScriptableObject = Asset;

}  // namespace engine
