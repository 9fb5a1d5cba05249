#pragma once
// Clears every trigger of the animator while its state plays, so that triggers set meanwhile
// (a tap during a reaction) do not fire once the state ends.
#include "ui/utils/animator_state_behaviour.h"

namespace Utils {

class TriggersReseter final : public AnimatorStateBehaviour {
  public:
    void OnStateUpdate(IAnimatorParameters& animator, int layerIndex) override;
};

}  // namespace Utils
