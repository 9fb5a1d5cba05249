#pragma once
// Lives with the scene's container; it has nothing to set up or take down yet.
#include "di/injection.h"
#include "di/lifecycle.h"
#include "engine/disposable.h"

namespace Game::Mooble::View::Customization::Utils {

class CustomizationHidingManager final : public Di::IInitializable, public System::IDisposable {
  public:
    using Interfaces = Di::Interfaces<Di::IInitializable, System::IDisposable>;

    void Initialize() override {}
    void Dispose() override {}
};

}  // namespace Game::Mooble::View::Customization::Utils
