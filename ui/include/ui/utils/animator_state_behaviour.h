#pragma once
// What a behaviour attached to a state of an animator controller sees of the animator that plays
// it: the controller's parameters and their triggers by name. The engine's animator implements
// IAnimatorParameters and calls the hooks of the behaviours of the states it plays.
#include <string>
#include <string_view>
#include <vector>

namespace Utils {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
};

class IAnimatorParameters {
  public:
    virtual ~IAnimatorParameters() = default;
    // In controller order.
    virtual std::vector<AnimatorControllerParameter> Parameters() const = 0;
    // A trigger stays set until a transition uses it or it is reset.
    virtual void SetTrigger(std::string_view name) = 0;
    virtual void ResetTrigger(std::string_view name) = 0;
};

class AnimatorStateBehaviour {
  public:
    virtual ~AnimatorStateBehaviour() = default;
    // The state began playing on layer `layerIndex`.
    virtual void OnStateEnter(IAnimatorParameters& /*animator*/, int /*layerIndex*/) {}
    // Each animator update while the state plays.
    virtual void OnStateUpdate(IAnimatorParameters& /*animator*/, int /*layerIndex*/) {}
    virtual void OnStateExit(IAnimatorParameters& /*animator*/, int /*layerIndex*/) {}
};

}  // namespace Utils
