#pragma once
// The customisation service as the game start-up sees it.
#include "async/task.h"

namespace Game::Services::Customization {

class ICustomizationService {
  public:
    virtual ~ICustomizationService() = default;

    // Loads the saved looks, owned items and remote settings and fills the current look. Throws
    // when the service cannot start.
    virtual Async::Task<> Bootstrap() = 0;
};

}  // namespace Game::Services::Customization
