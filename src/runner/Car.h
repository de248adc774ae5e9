#pragma once
// Car: one car model of the car level and of the later scenes. The car gates paint it as they are
// passed (glass, paint style, colour) and save the choices; LoadCarSettings paints it again from the
// profile in later scenes.
#include <vector>

#include "common/GateTypes.h"
#include "platform/core/Core.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

class Car : public engine::Component {
 public:
  static constexpr int kPaintSlot = 0;
  static constexpr int kGlassSlot = 1;

  // Configuration.
  engine::Ref<engine::Renderer> _carRenderer;  // slot 0 the paint, slot 1 the glass
  engine::Ref<engine::Renderer> _spoiler;      // optional
  engine::Ref<engine::Material> _blackGlass;
  engine::Ref<engine::Material> _blueGlass;
  engine::Ref<engine::Material> _fullBodyMat;  // paint-style previews
  engine::Ref<engine::Material> _lineBodyMat;
  engine::Ref<engine::Material> _redColor;  // final paints
  engine::Ref<engine::Material> _redLineColor;
  engine::Ref<engine::Material> _yellowColor;
  engine::Ref<engine::Material> _yellowLineColor;
  std::vector<engine::Ref<engine::Renderer>> _wheelRenderes;
  bool _fullBodyType = false;  // the full-body style was chosen

  // Paints the car from "car_color" and "car_glass_color".
  void LoadCarSettings();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCarGateCross(CarGateType gateType, GateSide gateSide);
  void SetPaint(const engine::Ref<engine::Material>& m);
  void SetGlass(const engine::Ref<engine::Material>& m);
  void SetSpoiler(const engine::Ref<engine::Material>& m);
  void SetWheels(const engine::Ref<engine::Material>& m);
};
