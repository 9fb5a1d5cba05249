#pragma once
#include "pet/environment/environment.h"

namespace Game::Environment {

class IEnvironmentSwitcher {
  public:
    virtual ~IEnvironmentSwitcher() = default;

    // Shows the room of `env` alone and remembers it; a room the scene lacks is an error
    // (System::ArgumentException) and changes nothing.
    virtual void ActivateEnvironment(Environment env) = 0;
    // Hides the room activated last and forgets it; the one before it stays hidden.
    virtual void DeactivateEnvironment() = 0;
};

}  // namespace Game::Environment
