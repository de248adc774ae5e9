#pragma once
// LipsAssign: a character of dark skin ("skin" = 1) gets the dark-lips material. LipsPartnerAssign does
// the same for the partner ("pair_skin").
#include <string>

#include "platform/core/Core.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

class LipsAssign : public engine::Component {
 public:
  // Configuration.
  engine::Ref<engine::Renderer> _lipsRend;
  engine::Ref<engine::Material> _lipsBlackMat;
  int _lipsMatIndex = 0;

  void Start() override;

 protected:
  virtual const std::string& SkinKey() const;
};

class LipsPartnerAssign : public LipsAssign {
 protected:
  const std::string& SkinKey() const override;
};
