/*
 * Puts materials on the car's renderers, either live from gate events or from the saved profile.
 * While the component is enabled, crossings arrive in OnCarGateCross; the style gate sets
 * _fullBodyType, and the colour gate reads it to choose the paint and the number to save.
 * LoadCarSettings turns the same numbers back into materials, so the two methods must change
 * together.
 */
#include "runner/Car.h"

#include "common/GateEventHandler.h"
#include "common/PlayerSaver.h"
#include "common/PropertyToChange.h"
#include "platform/core/Reflection.h"

void Car::OnEnable() { GateEventHandler::onCarGateCross.Subscribe(this, &Car::OnCarGateCross); }
void Car::OnDisable() { GateEventHandler::onCarGateCross.Unsubscribe(this, &Car::OnCarGateCross); }

void Car::SetPaint(const engine::Ref<engine::Material>& m) {
  SetMaterialSlot(_carRenderer.get(), kPaintSlot, m, "Car");
}
void Car::SetGlass(const engine::Ref<engine::Material>& m) {
  SetMaterialSlot(_carRenderer.get(), kGlassSlot, m, "Car");
}
void Car::SetSpoiler(const engine::Ref<engine::Material>& m) {
  if (_spoiler) _spoiler->SetMaterial(m);
}
void Car::SetWheels(const engine::Ref<engine::Material>& m) {
  for (const auto& wheel : _wheelRenderes)
    if (wheel) wheel->SetMaterial(m);
}

void Car::OnCarGateCross(CarGateType gateType, GateSide gateSide) {
  const bool left = gateSide == GateSide::Left;
  switch (gateType) {
    case CarGateType::Glass:
      // The saved 0 stands for black glass and 1 for blue, as LoadCarSettings reads them.
      PlayerSaver::SetProperty(PlayerSaver::CAR_GLASS_COLOR, left ? 0 : 1);
      SetGlass(left ? _blackGlass : _blueGlass);
      break;
    case CarGateType::ColorType:
      // The style gate shows a preview; the colour gate after it gives the final paint.
      SetWheels(_fullBodyMat);
      SetSpoiler(_fullBodyMat);
      SetPaint(left ? _fullBodyMat : _lineBodyMat);
      // Kept for the colour gate, since nothing is saved at this point. If no style gate was
      // crossed, the colour gate uses the value from the scene data.
      _fullBodyType = left;
      break;
    // The saved number joins colour and style: 0 red full, 1 red line, 2 yellow full, 3 yellow
    // line. Passing the style gate on the right and this one on the left leaves _fullBodyType
    // false, so the car gets _redLineColor and 1 is saved.
    case CarGateType::Color:
      SetWheels(_redColor);
      if (left) {
        SetSpoiler(_redColor);
        SetPaint(_fullBodyType ? _redColor : _redLineColor);
        PlayerSaver::SetProperty(PlayerSaver::CAR_COLOR, _fullBodyType ? 0 : 1);
      } else {
        SetSpoiler(_yellowColor);
        SetPaint(_fullBodyType ? _yellowColor : _yellowLineColor);
        PlayerSaver::SetProperty(PlayerSaver::CAR_COLOR, _fullBodyType ? 2 : 3);
      }
      break;
    // Choosing the car itself changes no material here.
    case CarGateType::Car: break;
  }
}

// Colour and glass are handled separately, so an unknown number in one only logs a warning and the
// other is still applied.
void Car::LoadCarSettings() {
  switch (const int color = PlayerSaver::GetProperty(PlayerSaver::CAR_COLOR)) {
    case 0:
      SetSpoiler(_redColor);
      SetPaint(_redColor);
      break;
    case 1:
      SetSpoiler(_redColor);
      SetPaint(_redLineColor);
      break;
    case 2:
      SetSpoiler(_yellowColor);
      SetPaint(_yellowColor);
      break;
    case 3:
      SetSpoiler(_yellowColor);
      SetPaint(_yellowLineColor);
      break;
    default:
      engine::Debug::LogWarning("Car on '" + gameObject().name() + "': \"car_color\" holds " + std::to_string(color) +
                                ", which is no paint; the scene's paint stays");
  }
  switch (const int glass = PlayerSaver::GetProperty(PlayerSaver::CAR_GLASS_COLOR)) {
    case 0: SetGlass(_blackGlass); break;
    case 1: SetGlass(_blueGlass); break;
    default:
      engine::Debug::LogWarning("Car on '" + gameObject().name() + "': \"car_glass_color\" holds " +
                                std::to_string(glass) + ", which is no glass; the scene's glass stays");
  }
}

ENGINE_COMPONENT(Car) {
  Field("_carRenderer", &Car::_carRenderer);
  Field("_spoiler", &Car::_spoiler);
  Field("_blackGlass", &Car::_blackGlass);
  Field("_blueGlass", &Car::_blueGlass);
  Field("_fullBodyMat", &Car::_fullBodyMat);
  Field("_lineBodyMat", &Car::_lineBodyMat);
  Field("_redColor", &Car::_redColor);
  Field("_redLineColor", &Car::_redLineColor);
  Field("_yellowColor", &Car::_yellowColor);
  Field("_yellowLineColor", &Car::_yellowLineColor);
  Field("_wheelRenderes", &Car::_wheelRenderes);
  Field("_fullBodyType", &Car::_fullBodyType);
}
