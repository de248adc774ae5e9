#pragma once
// The publisher SDK's component base: one `instance()` per type T, found in the loaded scenes on first
// use and kept until that component is destroyed.
#include "platform/core/Core.h"

namespace Korvel::Internal::Scripts {

template <class T>
class Singleton : public engine::Component {
 public:
  static T* instance() {
    if (!cached_) cached_ = engine::FindObjectOfType<T>();
    return cached_.get();
  }

 private:
  static inline engine::Ref<T> cached_;
};

}  // namespace Korvel::Internal::Scripts
