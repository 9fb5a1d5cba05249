/*
 * Clears the animator's triggers on each state update, so an unused one cannot linger and fire a
 * later transition.
 */
#include "ui/utils/triggers_reseter.h"

namespace Utils {

void TriggersReseter::OnStateUpdate(IAnimatorParameters& animator, int /*layerIndex*/) {
    for (const auto& parameter : animator.Parameters())
        if (parameter.type == AnimatorControllerParameterType::Trigger) animator.ResetTrigger(parameter.name);
}

}  // namespace Utils
