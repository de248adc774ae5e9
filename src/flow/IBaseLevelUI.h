#pragma once
// IBaseLevelUI: the HUD's progress slider as the HUD drives it.
class IBaseLevelUI {
 public:
  virtual ~IBaseLevelUI() = default;
  virtual void UpdateSlider(float valueToUpdate) = 0;
  virtual void ShowSlider() = 0;
  virtual void HideSlider() = 0;
};
