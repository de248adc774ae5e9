#pragma once
// IWebRequests: plain web requests, as the connectivity probes use them. A request completes a few
// frames later, in the frame loop, with the response code or an error text (empty: no error).
// A live implementation may run the request on a worker thread; it must complete the operation
// through the service host's MainThreadQueue so that completion still lands in the frame loop.
#include <string>

#include "platform/services/AsyncOperation.h"

namespace engine {

// Result: the response code; Error: the failure, empty when there was none.
using WebRequest = AsyncOperation<int, std::string>;

class IWebRequests {
 public:
  virtual ~IWebRequests() = default;
  virtual WebRequest Get(const std::string& url) = 0;
};

}  // namespace engine
