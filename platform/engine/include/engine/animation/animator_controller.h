#pragma once
// Animator controllers: parameters, layers of state machines and the clips their states play,
// read from JSON documents in assets/:
//
//     {"name": "Face",
//      "parameters": [{"name": "Blink", "type": "Trigger"}, {"name": "Loop", "type": "Bool"},
//                     {"name": "JawOpen", "type": "Float", "default": 0}, {"name": "Mood", "type": "Int"}],
//      "clips": {"Idle": {"length": 2, "curves": [
//          {"path": "Body", "property": "position.y", "interpolation": "Hermite",
//           "keys": [[0, 0, 0, 0], [1, 0.1, 0, 0], [2, 0, 0, 0]]}]}},
//      "layers": [{"name": "Base", "weight": 1, "blending": "Override", "defaultState": "Idle",
//                  "states": [{"name": "Idle", "clip": "Idle", "speed": 1, "loop": true,
//                              "behaviours": ["TriggersReseter"],
//                              "transitions": [{"to": "Blink", "duration": 0.1, "exitTime": 0.9,
//                                               "conditions": [{"parameter": "Blink", "mode": "If"}]}]}],
//                  "anyStateTransitions": []}]}
//
// Curve properties, on the object at "path" below the animator's object ("" is that object):
// "position.x|y|z", "rotation.x|y|z" (local Euler angles in degrees), "scale.x|y|z",
// "blendShape.<index or name>", "material.<float property>", "material.<colour property>.r|g|b|a",
// "active". Keys are [time, value] (Constant, Linear) or [time, value, inTangent, outTangent]
// (Hermite). A clip's length is its "length", else its last key's time.
//
// Transitions: "to" a state of the layer; "exitTime" (normalised time of the source state; none:
// no exit time); "duration" of the cross-fade in seconds ("fixedDuration": false makes it a share
// of the source state's length); "offset" (normalised start of the destination); conditions
// "If"/"IfNot" (triggers, bools), "Greater"/"Less" (floats, ints), "Equals"/"NotEqual" (ints)
// with a "threshold". Any-state transitions are checked first; "canTransitionToSelf" (default true)
// lets them restart the current state.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_curve.h"

namespace Engine {

class StateMachineBehaviour;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0;  // index into the controller's parameters
    float threshold = 0;
};

struct AnimatorStateTransition {
    int destinationState = 0;  // index into the layer's states
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool hasFixedDuration = true;
    float offset = 0;
    bool canTransitionToSelf = true;
    std::vector<AnimatorCondition> conditions;
};

// Which property of which object a curve drives.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    BlendShape,
    MaterialFloat,
    MaterialColorR,
    MaterialColorG,
    MaterialColorB,
    MaterialColorA,
    Active,
};

struct AnimationBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    // The blend-shape or material property name; for a blend shape given by index, its digits.
    std::string name;
    int index = -1;  // a blend shape's index when the document gives one
};

struct AnimationClip {
    std::string name;
    float length = 0;
    struct Curve {
        int binding = 0;  // index into the controller's bindings
        AnimationCurve curve;
    };
    std::vector<Curve> curves;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    int clip = -1;  // index into the controller's clips, -1 for an empty state
    float speed = 1;
    bool loop = false;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<std::string> behaviours;
};

enum class AnimatorLayerBlendingMode { Override, Additive };

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;
    AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimationClip> clips;
    std::vector<AnimationBinding> bindings;

    // The index of the parameter, -1 when there is none.
    int FindParameter(int nameHash) const;

    // Throw System::FormatException naming the document (`name`, or the file) and what is wrong.
    static std::shared_ptr<AnimatorController> Parse(std::string_view text, const std::string& name);
    static std::shared_ptr<AnimatorController> Load(const std::string& path);
};

}  // namespace Engine
