#pragma once
// IWindow: a window of the finish menu (or the offline window) that can be shown and hidden.
class IWindow {
 public:
  virtual ~IWindow() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};
