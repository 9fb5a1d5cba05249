#pragma once
// The game start-up, which runs on AppBootstrappedSignal and leads into the pet's main state.
#include "async/task.h"

namespace Game::Services::Bootstrap {

// Fired once, when the game services have started and the loader is gone, before the
// start-of-session screens.
struct GameBootstrappedSignal {};

class IBootstrapService {
  public:
    virtual ~IBootstrapService() = default;

    // Completes when the game start-up, start-of-session screens included, has run to its end;
    // at once for callers that come later. Never completes when a step failed.
    virtual Async::Task<> BootstrapTask() const = 0;
};

}  // namespace Game::Services::Bootstrap
