#pragma once
// The animator: plays an animator controller on its object and the objects below it.
//
// Each update (the frame's Update pass by the scaled delta, or Update(seconds) by hand) advances
// every layer's state, takes at most one transition per layer, cross-fades, runs the state
// behaviours and writes the animated properties: layer by layer in order, an override layer
// blends towards its value by its weight (layer 0 always counts fully), an additive one adds its
// change from the clip's first frame times its weight. A property a playing state does not animate
// takes its value from before the animator started.
//
// Parameters are addressed by name or by StringToHash of the name. Setting a trigger changes
// nothing until the next update; it stays set until a transition that tests it is taken, or it
// is reset. Unknown parameters are a warning (once per name), not an error.
//
// Disabling the animator (or its object) stops it; with KeepAnimatorStateOnDisable it goes on
// where it stood when enabled again, else it starts over from the default states and parameters.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/objects/component.h"

namespace Engine {

class AnimatorStateInfo {
  public:
    int FullPathHash() const { return _fullPathHash; }    // StringToHash("<layer>.<state>")
    int ShortNameHash() const { return _shortNameHash; }  // StringToHash("<state>")
    // Seconds per cycle at the state's speed.
    float Length() const { return _length; }
    // Cycles played: the fraction is the share of the current cycle.
    float NormalizedTime() const { return _normalizedTime; }
    float Speed() const { return _speed; }
    bool Loop() const { return _loop; }
    // The state's name or its "<layer>.<state>" path.
    bool IsName(std::string_view name) const;

  private:
    friend class Animator;
    int _fullPathHash = 0;
    int _shortNameHash = 0;
    float _length = 0;
    float _normalizedTime = 0;
    float _speed = 0;
    bool _loop = false;
};

class Animator final : public Cloneable<Animator> {
  public:
    Animator();
    Animator(const Animator& other);
    ~Animator() override;

    // A stable hash of a name (CRC-32), the same in every run.
    static int StringToHash(std::string_view name);

    const std::shared_ptr<AnimatorController>& RuntimeAnimatorController() const noexcept {
        return _controller;
    }
    // Starts over from the controller's defaults and binds its curves.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    bool KeepAnimatorStateOnDisable() const noexcept { return _keepStateOnDisable; }
    void SetKeepAnimatorStateOnDisable(bool keep) noexcept { _keepStateOnDisable = keep; }
    float Speed() const noexcept { return _speed; }
    void SetSpeed(float speed) noexcept { _speed = speed; }

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(int id) const;

    int ParameterCount() const;
    const std::vector<AnimatorControllerParameter>& Parameters() const;

    int LayerCount() const;
    std::string GetLayerName(int layerIndex) const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when there is none
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // The destination of the running cross-fade; all zero outside one.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;
    // Switches the layer to the state at once, at that normalised time (-1 keeps the time when
    // it is the current state, else starts at 0). An unknown state is a warning.
    void Play(int stateNameHash, int layerIndex = 0, float normalizedTime = -1);
    void Play(std::string_view stateName, int layerIndex = 0, float normalizedTime = -1) {
        Play(StringToHash(stateName), layerIndex, normalizedTime);
    }

    // Advances by `deltaTime` seconds (times Speed) and writes the animated properties.
    void Update(float deltaTime);
    // Takes the current values of the animated properties as the values before animation.
    void Rebind();

    // This animator's behaviour instances of type T, state by state.
    template <class T>
    std::vector<std::shared_ptr<T>> GetBehaviours() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& b : AllBehaviours())
            if (auto t = std::dynamic_pointer_cast<T>(b)) found.push_back(std::move(t));
        return found;
    }

  protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Runtime;
    struct ParameterValue;
    void Build();
    std::vector<std::shared_ptr<StateMachineBehaviour>> AllBehaviours() const;
    // The parameter's value, null (after a warning) when there is none.
    ParameterValue* Value(int id) const;
    void CheckLayer(int layerIndex) const;
    float ClipLength(const AnimatorState& state) const;
    AnimatorStateInfo Info(int layerIndex, int stateIndex, float time) const;
    bool ConditionsHold(const AnimatorStateTransition& transition) const;
    void StepLayer(int layerIndex, float deltaTime);
    void Take(int layerIndex, const AnimatorStateTransition& transition);
    void RunHooks(int layerIndex);

    std::shared_ptr<AnimatorController> _controller;
    std::unique_ptr<Runtime> _runtime;
    bool _keepStateOnDisable = false;
    float _speed = 1;
    bool _awake = false;
    mutable std::unordered_set<int> _warned;
};

}  // namespace Engine
