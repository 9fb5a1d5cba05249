#pragma once
#include <string>

#include "async/task.h"

namespace Services::Social {

class ISocialService {
  public:
    virtual ~ISocialService() = default;
    // The platform user id; empty when there is none.
    virtual Async::Task<std::string> Authenticate() = 0;
};

}  // namespace Services::Social
