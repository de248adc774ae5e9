#pragma once
// ILoader: a scene loader that shows an owned thing (the house, the car) when asked.
class ILoader {
 public:
  virtual ~ILoader() = default;
  virtual void Load() = 0;
};
