#pragma once
// Behaviours attached to animator states by name in the controller document. Each animator makes
// its own instance per state from the factory registered under that name (at start-up, before
// controllers load). Enter runs when the state starts (also as a cross-fade's destination), Update
// after every animator update while the state plays, Exit when it has been left.
#include <functional>
#include <memory>
#include <string>

namespace Engine {

class Animator;
class AnimatorStateInfo;

class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }

    using Factory = std::function<std::shared_ptr<StateMachineBehaviour>()>;
    // A later registration of the same name replaces the earlier one.
    static void Register(const std::string& name, Factory factory);
    template <class T>
    static void Register(const std::string& name) {
        Register(name, [] { return std::make_shared<T>(); });
    }
    static bool IsRegistered(const std::string& name);
    // Null for an unregistered name.
    static std::shared_ptr<StateMachineBehaviour> Create(const std::string& name);
};

}  // namespace Engine
