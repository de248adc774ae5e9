#pragma once
// IWindow: a window that code opens and closes (the finish menu's windows, the offline window).
class IWindow {
 public:
  virtual ~IWindow() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};
