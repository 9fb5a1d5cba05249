/*
 * Plays the state machines of an animator controller. Build makes a Runtime with the parameter
 * values, each layer's playback state, the behaviour instances and the property bindings, and
 * nearly everything else reads or changes that Runtime. An Update first steps the layers, where
 * transitions are chosen and the hooks of the state behaviours run, then samples the resulting
 * states layer by layer into one pose and writes it to the objects. State times are normalised: 1
 * is one full pass of the clip. Hooks may call back into the animator while it is stepping.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "animator_bindings.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/time.h"

namespace Engine {

namespace {

// Builds the table of the reflected CRC-32 at compile time: entry i is the result of shifting the
// eight bits of i through the polynomial, lowest bit first.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// Playback of one layer. next is -1 unless a cross-fade runs; during one, both states advance and
// fade counts up to fadeDuration. entered tells whether the starting state's Enter hook has been
// queued yet.
struct LayerState {
    int current = 0;
    float time = 0;  // normalised
    int next = -1;
    float nextTime = 0;
    float fade = 0;
    float fadeDuration = 0;
    float weight = 1;
    bool entered = false;
};

enum class Hook { Enter, Exit, Update };

}  // namespace

// One slot per kind of value. The accessors do not compare the parameter's type: SetFloat on an
// Int parameter changes f only, while conditions on that parameter read i.
struct Animator::ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;  // bools and triggers
};

struct Animator::Runtime {
    std::vector<ParameterValue> parameters;
    std::vector<LayerState> layers;
    // Per layer, per state: this animator's behaviour instances.
    std::vector<std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>>> behaviours;
    AnimatorBindings bindings;
    struct Event {
        Hook hook;
        int state;
        float time;
    };
    // Scratch list shared by the layers: StepLayer and Play clear and fill it for one layer, then
    // RunHooks delivers it.
    std::vector<Event> events;

    // Returns parameters and layers to the controller's defaults. entered becomes false again, so
    // the default state gets a new Enter on the next step. Behaviour instances and bindings are
    // kept.
    void Reset(const AnimatorController& controller) {
        parameters.assign(controller.parameters.size(), {});
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const auto& p = controller.parameters[i];
            parameters[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
        }
        layers.assign(controller.layers.size(), {});
        for (std::size_t l = 0; l < layers.size(); ++l) {
            layers[l].current = controller.layers[l].defaultState;
            layers[l].weight = controller.layers[l].defaultWeight;
        }
    }
};

// CRC-32 with the usual all-ones start and final inversion, so hashes can be computed by other
// tools. The text 123456789 gives 0xCBF43926, which is negative once cast to int.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : name) crc = kCrcTable[(crc ^ c) & 0xFF] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == _shortNameHash || hash == _fullPathHash;
}

// The copy shares the controller and takes the two settings. The runtime is left out, so parameter
// values, playback positions and behaviour instances do not carry over.
Animator::Animator(const Animator& other)
    : Cloneable(other),
      _controller(other._controller),
      _keepStateOnDisable(other._keepStateOnDisable),
      _speed(other._speed) {}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    // Must happen while the old bindings still exist: it puts the animated properties back to
    // rest, so the Bind for the new controller records those values as its rest and not the last
    // animated pose.
    if (_runtime) _runtime->bindings.WriteRest();
    _controller = std::move(controller);
    _runtime.reset();
    _warned.clear();
    // Before Awake only the controller is stored; Awake then builds from it.
    if (_awake) Build();
}

// The Runtime is assembled in a local and stored last, so an exception on the way leaves _runtime
// as it was.
void Animator::Build() {
    if (!_controller) return;
    auto runtime = std::make_unique<Runtime>();
    runtime->Reset(*_controller);
    for (const auto& layer : _controller->layers) {
        // Every layer and state gets an entry, even an empty one, because RunHooks indexes this by
        // layer and state number. A name for which Create gives null is skipped.
        auto& perState = runtime->behaviours.emplace_back();
        for (const auto& state : layer.states) {
            auto& instances = perState.emplace_back();
            for (const auto& name : state.behaviours)
                if (auto b = StateMachineBehaviour::Create(name)) instances.push_back(std::move(b));
        }
    }
    runtime->bindings.Bind(*_controller, Transform());
    _runtime = std::move(runtime);
}

// Resolves the binding paths again while parameters and playback go on. Rest values are read anew
// from what the objects hold now, which includes anything the last pose wrote.
void Animator::Rebind() {
    if (_runtime) _runtime->bindings.Bind(*_controller, Transform());
}

void Animator::Awake() {
    _awake = true;
    if (!_runtime) Build();
}

// Unless the state is to be kept, the objects go back to their rest values and playback starts
// over from the defaults. No Exit hooks are raised for the states that were playing.
void Animator::OnDisable() {
    if (_keepStateOnDisable || !_runtime) return;
    _runtime->bindings.WriteRest();
    _runtime->Reset(*_controller);
}

void Animator::Update() {
    Update(Time::DeltaTime());
}

// ---- parameters

Animator::ParameterValue* Animator::Value(int id) const {
    // Null has two causes: an unknown hash, logged once per hash because insert reports whether it
    // is new, or a runtime that is not built yet, which is silent. In both cases setters do
    // nothing and getters give 0 or false.
    const int index = _controller ? _controller->FindParameter(id) : -1;
    if (index < 0) {
        if (_warned.insert(id).second)
            Debug::LogWarning("Animator on '" + Name() + "': there is no parameter of hash " +
                              std::to_string(id) + ".");
        return nullptr;
    }
    return _runtime ? &_runtime->parameters[static_cast<std::size_t>(index)] : nullptr;
}

void Animator::SetTrigger(int id) {
    if (auto* v = Value(id)) v->b = true;
}
void Animator::ResetTrigger(int id) {
    if (auto* v = Value(id)) v->b = false;
}
bool Animator::IsTriggerSet(int id) const {
    auto* v = Value(id);
    return v && v->b;
}
bool Animator::GetBool(int id) const {
    return IsTriggerSet(id);
}
void Animator::SetBool(int id, bool value) {
    if (auto* v = Value(id)) v->b = value;
}
float Animator::GetFloat(int id) const {
    auto* v = Value(id);
    return v ? v->f : 0;
}
void Animator::SetFloat(int id, float value) {
    if (auto* v = Value(id)) v->f = value;
}
int Animator::GetInteger(int id) const {
    auto* v = Value(id);
    return v ? v->i : 0;
}
void Animator::SetInteger(int id, int value) {
    if (auto* v = Value(id)) v->i = value;
}

int Animator::ParameterCount() const {
    return _controller ? static_cast<int>(_controller->parameters.size()) : 0;
}
const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    // Gives the returned reference something lasting to refer to when there is no controller.
    static const std::vector<AnimatorControllerParameter> none;
    return _controller ? _controller->parameters : none;
}

// ---- layers and states

int Animator::LayerCount() const {
    // Counts the runtime's layers, not the controller's: until Build has run it is 0, and
    // CheckLayer then rejects every index.
    return _runtime ? static_cast<int>(_runtime->layers.size()) : 0;
}

void Animator::CheckLayer(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= LayerCount())
        throw System::ArgumentOutOfRangeException("Animator on '" + Name() + "' has no layer " +
                                                  std::to_string(layerIndex) + ".");
}

std::string Animator::GetLayerName(int layerIndex) const {
    CheckLayer(layerIndex);
    return _controller->layers[static_cast<std::size_t>(layerIndex)].name;
}
int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < LayerCount(); ++i)
        if (_controller->layers[static_cast<std::size_t>(i)].name == layerName) return i;
    return -1;
}
float Animator::GetLayerWeight(int layerIndex) const {
    CheckLayer(layerIndex);
    return _runtime->layers[static_cast<std::size_t>(layerIndex)].weight;
}
void Animator::SetLayerWeight(int layerIndex, float weight) {
    CheckLayer(layerIndex);
    _runtime->layers[static_cast<std::size_t>(layerIndex)].weight = weight;
}

float Animator::ClipLength(const AnimatorState& state) const {
    // A state without a clip counts as length 1, so its normalised time still advances and its
    // exit times can be reached.
    return state.clip >= 0 ? _controller->clips[static_cast<std::size_t>(state.clip)].length : 1.f;
}

AnimatorStateInfo Animator::Info(int layerIndex, int stateIndex, float time) const {
    const auto& state = _controller->layers[static_cast<std::size_t>(layerIndex)]
                            .states[static_cast<std::size_t>(stateIndex)];
    AnimatorStateInfo info;
    info._fullPathHash = state.fullPathHash;
    info._shortNameHash = state.nameHash;
    // Length is the playing time at the present speed: a clip of 3 with state speed 2 and animator
    // speed 0.75 gives 3 / 1.5 = 2. The absolute value keeps it positive in reverse, and speed 0
    // falls back to the clip's own length instead of dividing by zero.
    const float speed = std::abs(state.speed * _speed);
    info._length = ClipLength(state) / (speed > 0 ? speed : 1.f);
    info._normalizedTime = time;
    info._speed = state.speed;
    info._loop = state.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    CheckLayer(layerIndex);
    const auto& layer = _runtime->layers[static_cast<std::size_t>(layerIndex)];
    return Info(layerIndex, layer.current, layer.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    CheckLayer(layerIndex);
    const auto& layer = _runtime->layers[static_cast<std::size_t>(layerIndex)];
    return layer.next < 0 ? AnimatorStateInfo{} : Info(layerIndex, layer.next, layer.nextTime);
}

bool Animator::IsInTransition(int layerIndex) const {
    CheckLayer(layerIndex);
    return _runtime->layers[static_cast<std::size_t>(layerIndex)].next >= 0;
}

void Animator::Play(int stateNameHash, int layerIndex, float normalizedTime) {
    CheckLayer(layerIndex);
    const auto& states = _controller->layers[static_cast<std::size_t>(layerIndex)].states;
    auto found = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) {
        return s.nameHash == stateNameHash || s.fullPathHash == stateNameHash;
    });
    if (found == states.end()) {
        // _warned is shared with the parameter lookup, so a hash already reported there is not
        // reported again here.
        if (_warned.insert(stateNameHash).second)
            Debug::LogWarning("Animator on '" + Name() + "': layer " + std::to_string(layerIndex) +
                              " has no state of hash " + std::to_string(stateNameHash) + ".");
        return;
    }
    const int target = static_cast<int>(found - states.begin());
    auto& layer = _runtime->layers[static_cast<std::size_t>(layerIndex)];
    auto& events = _runtime->events;
    events.clear();
    // A state that already plays with no fade running is not restarted and raises no hooks; only
    // its time may change. During a fade even the current state counts as a change: both states
    // exit and the target is entered.
    const bool same = target == layer.current && layer.next < 0;
    if (!same) {
        // A state whose Enter was not raised yet gets no Exit. Setting entered below keeps
        // StepLayer from raising a second Enter.
        if (layer.entered) events.push_back({Hook::Exit, layer.current, layer.time});
        if (layer.next >= 0) events.push_back({Hook::Exit, layer.next, layer.nextTime});
        layer.current = target;
        layer.next = -1;
        layer.time = 0;
        events.push_back({Hook::Enter, target, 0});
        layer.entered = true;
    }
    // A negative time means none was asked for: a new state starts at 0 and one already playing
    // keeps its position.
    if (normalizedTime >= 0) layer.time = normalizedTime;
    RunHooks(layerIndex);
}

// ---- updating

bool Animator::ConditionsHold(const AnimatorStateTransition& transition) const {
    // All conditions must hold. An empty list holds too, which lets a transition depend on its
    // exit time alone.
    for (const auto& c : transition.conditions) {
        const auto& v = _runtime->parameters[static_cast<std::size_t>(c.parameter)];
        const auto type = _controller->parameters[static_cast<std::size_t>(c.parameter)].type;
        const float number = type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut to a whole number before the comparison: 2.7 matches the
                // value 2.
                holds = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

namespace {
// Whether the normalised time passed the exit time in this step; below 1 it is passed once a cycle.
bool PassedExitTime(float before, float after, float exitTime) {
    // A paused or backward-running state passes no exit time.
    if (after <= before) return false;
    // Finds the first exit point after before. With exit time 0.75 and before 1.7 it is
    // floor(0.95) + 1 + 0.75 = 1.75, so a step to 1.8 passes it. Starting exactly at 1.75 gives
    // 2.75, so the same point does not count twice.
    if (exitTime < 1) return after >= std::floor(before - exitTime) + 1 + exitTime;
    // From 1 up the exit time is a position on the total normalised time and is passed once: 2.5
    // lies halfway through the third cycle.
    return before < exitTime && after >= exitTime;
}
}  // namespace

// Advances one layer by a time already scaled by the animator's speed. The queue order is the
// order behaviours see: Enter of the first state, Exit and Enter of a change, then Update. Hooks
// run last, when the layer's fields are settled.
void Animator::StepLayer(int layerIndex, float deltaTime) {
    const auto& layer = _controller->layers[static_cast<std::size_t>(layerIndex)];
    auto& state = _runtime->layers[static_cast<std::size_t>(layerIndex)];
    auto& events = _runtime->events;
    events.clear();
    auto advance = [&](int s) {
        const auto& st = layer.states[static_cast<std::size_t>(s)];
        // Converts time to normalised time: a step of 0.1 at state speed 2 on a clip of length 4
        // advances 0.05.
        return deltaTime * st.speed / ClipLength(st);
    };
    if (!state.entered) {
        state.entered = true;
        events.push_back({Hook::Enter, state.current, state.time});
    }
    const float before = state.time;
    state.time += advance(state.current);
    // In the step that ends a fade no transition is looked for: before still belongs to the state
    // just left and cannot be compared with the new state's time in PassedExitTime.
    bool fadeEnded = false;
    if (state.next >= 0) {
        state.nextTime += advance(state.next);
        state.fade += deltaTime;
        if (state.fade >= state.fadeDuration) {
            events.push_back({Hook::Exit, state.current, state.time});
            state.current = state.next;
            state.time = state.nextTime;
            state.next = -1;
            fadeEnded = true;
        }
    }
    // A running fade is not interrupted, since transitions are considered only while next is -1.
    // Any-state transitions come before the state's own, and in each list the first match wins.
    if (state.next < 0 && !fadeEnded) {
        const AnimatorStateTransition* taken = nullptr;
        for (const auto& t : layer.anyStateTransitions) {
            if (!t.canTransitionToSelf && t.destinationState == state.current) continue;
            if (ConditionsHold(t)) {
                taken = &t;
                break;
            }
        }
        if (!taken)
            for (const auto& t : layer.states[static_cast<std::size_t>(state.current)].transitions) {
                if (t.hasExitTime && !PassedExitTime(before, state.time, t.exitTime)) continue;
                if (ConditionsHold(t)) {
                    taken = &t;
                    break;
                }
            }
        if (taken) Take(layerIndex, *taken);
    }
    // Runs after the transition check, so a state entered in this step gets its Enter and its
    // first Update together.
    for (const int s : {state.current, state.next})
        if (s >= 0) events.push_back({Hook::Update, s, s == state.next ? state.nextTime : state.time});
    RunHooks(layerIndex);
}

void Animator::Take(int layerIndex, const AnimatorStateTransition& transition) {
    // Only triggers named in the conditions of the transition taken are used up. Other triggers
    // stay set until a transition uses them or ResetTrigger clears them.
    for (const auto& c : transition.conditions)
        if (_controller->parameters[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorControllerParameterType::Trigger)
            _runtime->parameters[static_cast<std::size_t>(c.parameter)].b = false;
    auto& state = _runtime->layers[static_cast<std::size_t>(layerIndex)];
    // Without a fixed duration the value is a fraction of the current state's Length: 0.25 of a
    // length of 2 fades over 0.5.
    const float duration = transition.hasFixedDuration
                               ? transition.duration
                               : transition.duration * Info(layerIndex, state.current, state.time).Length();
    auto& events = _runtime->events;
    // Switches at once, with Exit queued here; for a real fade StepLayer queues Exit when the fade
    // ends. It also means a stored fadeDuration is above 0, which Update needs because it divides
    // by it.
    if (duration <= 0) {
        events.push_back({Hook::Exit, state.current, state.time});
        state.current = transition.destinationState;
        state.time = transition.offset;
    } else {
        state.next = transition.destinationState;
        state.nextTime = transition.offset;
        state.fade = 0;
        state.fadeDuration = duration;
    }
    // Enter is raised when the fade starts, not when it ends.
    events.push_back({Hook::Enter, transition.destinationState, transition.offset});
}

void Animator::RunHooks(int layerIndex) {
    // The hooks may set parameters or play states: they work on a copy of the list.
    const auto events = _runtime->events;
    const auto& perState = _runtime->behaviours[static_cast<std::size_t>(layerIndex)];
    for (const auto& e : events) {
        // The copied pointers keep the instances alive while their hooks run, even if one of them
        // replaces the controller.
        const auto behaviours = perState[static_cast<std::size_t>(e.state)];
        if (behaviours.empty()) continue;
        // Uses the state and time saved with the event, because the layer has moved on: by the
        // time an Exit is delivered, current is already the new state.
        const auto info = Info(layerIndex, e.state, e.time);
        for (const auto& b : behaviours) switch (e.hook) {
                case Hook::Enter:
                    b->OnStateEnter(*this, info, layerIndex);
                    break;
                case Hook::Exit:
                    b->OnStateExit(*this, info, layerIndex);
                    break;
                case Hook::Update:
                    b->OnStateUpdate(*this, info, layerIndex);
                    break;
            }
        if (!_runtime) return;
    }
}

void Animator::Update(float deltaTime) {
    if (!_runtime) return;
    // Scales state advance and fade progress alike, so speed 0 freezes both.
    deltaTime *= _speed;
    // All layers are stepped before the first is sampled, so a Play made by a hook on any layer
    // still shows in this frame's pose.
    for (int l = 0; l < LayerCount(); ++l) {
        StepLayer(l, deltaTime);
        if (!_runtime) return;  // a hook replaced the controller
    }
    auto& bindings = _runtime->bindings;
    bindings.BeginPose();
    for (int l = 0; l < LayerCount(); ++l) {
        const auto& layer = _controller->layers[static_cast<std::size_t>(l)];
        const auto& state = _runtime->layers[static_cast<std::size_t>(l)];
        const bool additive = layer.blendingMode == AnimatorLayerBlendingMode::Additive;
        bindings.BeginLayer();
        auto sample = [&](int s, float time, float weight) {
            const auto& st = layer.states[static_cast<std::size_t>(s)];
            // A state without a clip adds nothing. In an override layer's fade, EndLayer fills its
            // share with rest values.
            if (st.clip < 0 || weight <= 0) return;
            const auto& clip = _controller->clips[static_cast<std::size_t>(st.clip)];
            // Looping keeps the fraction, so 2.25 becomes 0.25 and, running backwards, -0.25
            // becomes 0.75. Other states hold their first or last frame outside 0 to 1.
            const float cycle = st.loop ? time - std::floor(time) : std::clamp(time, 0.f, 1.f);
            bindings.Sample(clip, cycle * clip.length, weight, additive);
        };
        if (state.next >= 0) {
            const float f = std::clamp(state.fade / state.fadeDuration, 0.f, 1.f);
            sample(state.current, state.time, 1 - f);
            sample(state.next, state.nextTime, f);
        } else {
            sample(state.current, state.time, 1);
        }
        // Layer 0 is applied in full whatever weight was set for it; weights count from layer 1
        // up.
        bindings.EndLayer(l == 0 ? 1.f : state.weight, additive);
    }
    bindings.Write();
}

std::vector<std::shared_ptr<StateMachineBehaviour>> Animator::AllBehaviours() const {
    std::vector<std::shared_ptr<StateMachineBehaviour>> all;
    // Without a runtime the list is empty. The instances are the ones the animator runs, not
    // copies.
    if (_runtime)
        for (const auto& layer : _runtime->behaviours)
            for (const auto& state : layer) all.insert(all.end(), state.begin(), state.end());
    return all;
}

}  // namespace Engine
