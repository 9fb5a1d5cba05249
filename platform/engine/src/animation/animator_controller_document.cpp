/*
 * Turns the JSON text of an animator controller into the object that animators play, and refuses a
 * document that breaks its rules with a FormatException naming the controller and the place. Parse
 * goes through the document in the order its references need: parameters, then clips, then layers,
 * so conditions and states can turn names into indices as they are read. A Reader travels through
 * the parse helpers and carries both the checked member access and the error wording. Clips share
 * one list of bindings on the controller, which ParseClip extends as it meets new properties. The
 * controller is returned only once the whole document has passed.
 */
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/exceptions.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

// Reads typed members out of JSON objects and fails with the place, passed as `where`, when one is
// wrong. An optional member that is missing gives the fallback, but one that is present has to
// have the right type, so a written null is refused like any other wrong value.
class Reader {
  public:
    explicit Reader(const std::string& name) : _name(name) {}

    // `what` continues a sentence about the controller: "has no layers." becomes "The animator
    // controller 'Hero' has no layers." Because it never returns, callers may use a value right
    // after the check that guards it.
    [[noreturn]] void Fail(const std::string& what) const {
        throw System::FormatException("The animator controller '" + _name + "' " + what);
    }

    // Null means that the key is absent, which is not the same as a JSON null. The pointer leads
    // into the document and is good only while that document lives unchanged.
    const Json* Member(const Json& object, const char* key, const std::string& where) const {
        if (!object.is_object()) Fail(where + " is not an object.");
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    std::string Text(const Json& object, const char* key, const std::string& where, bool required = true,
                     std::string fallback = {}) const {
        auto* v = Member(object, key, where);
        if (!v) {
            if (required) Fail(where + " needs a \"" + key + "\" text.");
            return fallback;
        }
        // An empty text is refused as well, so an empty result can only come from an optional
        // member that was left out.
        if (!v->is_string() || v->get<std::string>().empty())
            Fail(where + " has a \"" + key + "\" that is not a text.");
        return v->get<std::string>();
    }
    float Number(const Json& object, const char* key, const std::string& where, float fallback) const {
        auto* v = Member(object, key, where);
        if (!v) return fallback;
        // Integers and fractions both count as numbers, so 1 and 1.0 read the same.
        if (!v->is_number()) Fail(where + " has a \"" + key + "\" that is not a number.");
        return v->get<float>();
    }
    bool Flag(const Json& object, const char* key, const std::string& where, bool fallback) const {
        auto* v = Member(object, key, where);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(where + " has a \"" + key + "\" that is not true or false.");
        return v->get<bool>();
    }
    const Json& List(const Json& object, const char* key, const std::string& where) const {
        // The result is a reference, so the list that stands for a missing key has to outlive the
        // call.
        static const Json empty = Json::array();
        auto* v = Member(object, key, where);
        if (!v) return empty;
        if (!v->is_array()) Fail(where + " has a \"" + key + "\" that is not a list.");
        return *v;
    }

  private:
    // Only a reference: the name given to the constructor has to outlive the reader.
    const std::string& _name;
};

// Looks a text up in a table of names, matching case and spelling exactly. `what` is the first
// half of the error sentence, which is why callers end it in "and": "clip 'Run' curve 0 animates a
// property, and 'position.w' is none of the known ones."
template <class Enum, std::size_t N>
Enum Choice(const Reader& r, const std::string& text, const std::pair<const char*, Enum> (&choices)[N],
            const std::string& what) {
    for (const auto& [name, value] : choices)
        if (text == name) return value;
    // Needs no return after it, since Fail does not come back.
    r.Fail(what + " '" + text + "' is none of the known ones.");
}

// These tables hold the spellings a document may use. A new enum value cannot be named in a
// document until it has a row here.
constexpr std::pair<const char*, AnimatorControllerParameterType> kTypes[] = {
    {"Float", AnimatorControllerParameterType::Float},
    {"Int", AnimatorControllerParameterType::Int},
    {"Bool", AnimatorControllerParameterType::Bool},
    {"Trigger", AnimatorControllerParameterType::Trigger}};
constexpr std::pair<const char*, AnimatorConditionMode> kModes[] = {
    {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
    {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
    {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
constexpr std::pair<const char*, CurveInterpolation> kInterpolations[] = {
    {"Constant", CurveInterpolation::Constant},
    {"Linear", CurveInterpolation::Linear},
    {"Hermite", CurveInterpolation::Hermite}};
constexpr std::pair<const char*, AnimatorLayerBlendingMode> kBlendings[] = {
    {"Override", AnimatorLayerBlendingMode::Override}, {"Additive", AnimatorLayerBlendingMode::Additive}};
// Only the properties with a fixed name. Blend shapes and material properties carry a name of
// their own and are recognised by prefix in ParseBinding.
constexpr std::pair<const char*, AnimatedProperty> kProperties[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"position.z", AnimatedProperty::PositionZ}, {"rotation.x", AnimatedProperty::RotationX},
    {"rotation.y", AnimatedProperty::RotationY}, {"rotation.z", AnimatedProperty::RotationZ},
    {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
    {"scale.z", AnimatedProperty::ScaleZ},       {"active", AnimatedProperty::Active}};

// Splits a property text into its kind and, for blend shapes and materials, the name within the
// object. The prefixes are tried first and the fixed names last, so a text that fits neither
// prefix ends in Choice and is refused there if unknown.
AnimationBinding ParseBinding(const Reader& r, const std::string& path, const std::string& property,
                              const std::string& where) {
    AnimationBinding binding{path, AnimatedProperty::PositionX, {}, -1};
    auto rest = [&](std::string_view prefix) { return property.substr(prefix.size()); };
    // The prefix is 11 characters long, so the size test asks for at least one more. A bare
    // "blendShape." falls through to the fixed names and is refused.
    if (property.starts_with("blendShape.") && property.size() > 11) {
        binding.property = AnimatedProperty::BlendShape;
        binding.name = rest("blendShape.");
        // A name made of digits only is also kept as an index: "blendShape.12" gives the name "12"
        // and index 12, while "blendShape.Smile" keeps index -1 and has just its name.
        if (binding.name.find_first_not_of("0123456789") == std::string::npos)
            binding.index = std::stoi(binding.name);
        return binding;
    }
    if (property.starts_with("material.") && property.size() > 9) {
        std::string name = rest("material.");
        static constexpr std::pair<const char*, AnimatedProperty> kChannels[] = {
            {".r", AnimatedProperty::MaterialColorR},
            {".g", AnimatedProperty::MaterialColorG},
            {".b", AnimatedProperty::MaterialColorB},
            {".a", AnimatedProperty::MaterialColorA}};
        // Stays as it is when the name has no channel suffix: "material._Glow" is a float called
        // "_Glow", whereas "material._Color.r" is the red channel of "_Color".
        binding.property = AnimatedProperty::MaterialFloat;
        for (const auto& [suffix, kind] : kChannels)
            if (name.size() > 2 && name.ends_with(suffix)) {
                binding.property = kind;
                name.resize(name.size() - 2);
            }
        binding.name = name;
        return binding;
    }
    binding.property = Choice(r, property, kProperties, where + " animates a property, and");
    return binding;
}

// Reads one clip and returns its curves, each tied to an entry of controller.bindings by index.
// Bindings not seen before are appended to the controller, so indices already handed out to
// earlier clips stay valid; nothing may reorder that list afterwards.
AnimationClip ParseClip(const Reader& r, const std::string& name, const Json& clip,
                        AnimatorController& controller) {
    const std::string where = "clip '" + name + "'";
    AnimationClip result{name, 0, {}};
    float lastKey = 0;
    int index = 0;
    for (const auto& c : r.List(clip, "curves", where)) {
        const std::string at = where + " curve " + std::to_string(index++);
        // An entry that is not an object passes this line with an empty path and is refused when
        // its property is read next.
        const std::string path = c.is_object() && c.contains("path") ? r.Text(c, "path", at, false) : "";
        auto binding = ParseBinding(r, path, r.Text(c, "property", at), at);
        auto interpolation = Choice(r, r.Text(c, "interpolation", at, false, "Linear"), kInterpolations,
                                    at + " has an interpolation, and");
        std::vector<Keyframe> keys;
        // A Hermite key is [time, value, in tangent, out tangent]; the other kinds take just
        // [time, value]. A key of the wrong width is refused, so tangents on a Linear curve are an
        // error and are not silently dropped.
        const std::size_t width = interpolation == CurveInterpolation::Hermite ? 4 : 2;
        for (const auto& k : r.List(c, "keys", at)) {
            if (!k.is_array() || k.size() != width ||
                !std::all_of(k.begin(), k.end(), [](const Json& n) { return n.is_number(); }))
                r.Fail(at + " has a key that is not a list of " + std::to_string(width) + " numbers.");
            Keyframe key{k[0].get<float>(), k[1].get<float>(), 0, 0};
            if (width == 4) key.inTangent = k[2].get<float>(), key.outTangent = k[3].get<float>();
            // Times have to rise strictly, so two keys at the same time are refused too.
            if (!keys.empty() && !(key.time > keys.back().time)) r.Fail(at + " has keys out of time order.");
            keys.push_back(key);
        }
        if (keys.empty()) r.Fail(at + " has no keys.");
        // Has to be read before the keys are moved into the curve below. With curves that end at
        // 0.5 and 2, the clip's default length becomes 2.
        lastKey = std::max(lastKey, keys.back().time);
        // Looks for the same property of the same object among the bindings of all clips read so
        // far. The blend shape index need not be compared, because it is derived from the name.
        int bindingIndex = -1;
        for (std::size_t b = 0; b < controller.bindings.size(); ++b) {
            const auto& known = controller.bindings[b];
            if (known.path == binding.path && known.property == binding.property &&
                known.name == binding.name)
                bindingIndex = static_cast<int>(b);
        }
        // The index is the list's size before the append, which is where the new binding lands.
        if (bindingIndex < 0) {
            bindingIndex = static_cast<int>(controller.bindings.size());
            controller.bindings.push_back(binding);
        }
        // Different clips may share a binding, but within one clip a property has a single curve;
        // two would compete for the same value.
        for (const auto& other : result.curves)
            if (other.binding == bindingIndex) r.Fail(at + " animates a property an earlier curve animates.");
        result.curves.push_back({bindingIndex, AnimationCurve(std::move(keys), interpolation)});
    }
    // A single pose (keys only at 0) plays for a second.
    result.length = r.Number(clip, "length", where, lastKey > 0 ? lastKey : 1.f);
    // Catches a written length of 0 or less; the default is always above 0.
    if (!(result.length > 0)) r.Fail(where + " has a length that is not above 0.");
    return result;
}

// Refuses a condition whose mode cannot test its parameter's type. The parameter index has to be
// valid already, as it is used here without a check.
void CheckCondition(const Reader& r, const AnimatorController& controller, const AnimatorCondition& c,
                    const std::string& where) {
    using Type = AnimatorControllerParameterType;
    using Mode = AnimatorConditionMode;
    const auto& p = controller.parameters[static_cast<std::size_t>(c.parameter)];
    const bool switchLike = p.type == Type::Trigger || p.type == Type::Bool;
    // If and IfNot take a Bool or a Trigger, Equals and NotEqual take an Int only, and Greater and
    // Less take a Float or an Int. So Equals on a Float is refused, while Greater on an Int
    // passes.
    const bool fits = (c.mode == Mode::If || c.mode == Mode::IfNot)          ? switchLike
                      : (c.mode == Mode::Equals || c.mode == Mode::NotEqual) ? p.type == Type::Int
                                                                             : !switchLike;
    if (!fits)
        r.Fail(where + " tests the parameter '" + p.name + "' with a mode that does not suit its type.");
}

// Reads one transition, for a state or for the layer's any-state list. The layer has to hold all
// its state names and the controller all its parameters by now, because both are resolved to
// indices here.
AnimatorStateTransition ParseTransition(const Reader& r, const Json& t, const AnimatorControllerLayer& layer,
                                        const AnimatorController& controller, const std::string& where) {
    AnimatorStateTransition result;
    const std::string to = r.Text(t, "to", where);
    // Marks the destination as not found until the search below sets it.
    result.destinationState = -1;
    for (std::size_t s = 0; s < layer.states.size(); ++s)
        if (layer.states[s].name == to) result.destinationState = static_cast<int>(s);
    if (result.destinationState < 0) r.Fail(where + " goes to the missing state '" + to + "'.");
    // A null exit time counts as none, unlike the other members, where null is an error. The
    // fallback of 1 in the read below is therefore never used.
    if (auto* exit = r.Member(t, "exitTime", where); exit && !exit->is_null()) {
        result.hasExitTime = true;
        result.exitTime = r.Number(t, "exitTime", where, 1);
    }
    result.duration = r.Number(t, "duration", where, 0);
    if (result.duration < 0) r.Fail(where + " has a negative duration.");
    result.hasFixedDuration = r.Flag(t, "fixedDuration", where, true);
    result.offset = r.Number(t, "offset", where, 0);
    result.canTransitionToSelf = r.Flag(t, "canTransitionToSelf", where, true);
    int index = 0;
    for (const auto& c : r.List(t, "conditions", where)) {
        const std::string at = where + " condition " + std::to_string(index++);
        const std::string parameter = r.Text(c, "parameter", at);
        AnimatorCondition condition;
        // The lookup goes by hash. The result is checked before CheckCondition, which indexes the
        // parameter list with it.
        condition.parameter = controller.FindParameter(Animator::StringToHash(parameter));
        if (condition.parameter < 0) r.Fail(at + " tests the unknown parameter '" + parameter + "'.");
        condition.mode = Choice(r, r.Text(c, "mode", at, false, "If"), kModes, at + " has a mode, and");
        condition.threshold = r.Number(c, "threshold", at, 0);
        CheckCondition(r, controller, condition, at);
        result.conditions.push_back(condition);
    }
    // It would be taken at every update.
    if (!result.hasExitTime && result.conditions.empty())
        r.Fail(where + " has neither an exit time nor conditions.");
    return result;
}

}  // namespace

// Gives the parameter's index, or -1 if there is none. Conditions store this index, so the order
// of the parameters must not change once transitions have been read.
int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// Builds a controller from text; `name` serves the error messages and is also the controller's
// name when the document gives none. A failure at any point throws, and the half-built controller
// is dropped with its shared pointer.
std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text,
                                                              const std::string& name) {
    const Reader r(name);
    // With exceptions turned off, a syntax error comes back as a discarded value, which lets the
    // next line report it in the same form as other failures.
    Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) r.Fail("is not valid JSON.");
    if (!document.is_object()) r.Fail("is not a JSON object.");
    auto controller = std::make_shared<AnimatorController>();
    controller->name = r.Text(document, "name", "the document", false, name);

    for (const auto& p : r.List(document, "parameters", "the document")) {
        AnimatorControllerParameter parameter;
        parameter.name = r.Text(p, "name", "a parameter");
        const std::string where = "parameter '" + parameter.name + "'";
        parameter.nameHash = Animator::StringToHash(parameter.name);
        // Compares hashes, since conditions find their parameter by hash and two entries with one
        // hash could not be told apart.
        if (controller->FindParameter(parameter.nameHash) >= 0)
            r.Fail("has the parameter '" + parameter.name + "' twice.");
        parameter.type = Choice(r, r.Text(p, "type", where), kTypes, where + " has a type, and");
        // Only the default that matches the type is read. A Trigger has none, so a "default"
        // written for it is ignored.
        if (parameter.type == AnimatorControllerParameterType::Bool)
            parameter.defaultBool = r.Flag(p, "default", where, false);
        else if (parameter.type == AnimatorControllerParameterType::Float)
            parameter.defaultFloat = r.Number(p, "default", where, 0);
        else if (parameter.type == AnimatorControllerParameterType::Int)
            parameter.defaultInt = static_cast<int>(r.Number(p, "default", where, 0));
        controller->parameters.push_back(std::move(parameter));
    }

    std::map<std::string, int> clipIndex;
    if (auto* clips = r.Member(document, "clips", "the document")) {
        if (!clips->is_object()) r.Fail("has \"clips\" that are not an object.");
        for (const auto& [clipName, clip] : clips->items()) {
            if (!clip.is_object()) r.Fail("has a clip '" + clipName + "' that is not an object.");
            // The size before the append is the index the clip is about to get. States look it up
            // in this map, so clips have to be read before layers.
            clipIndex[clipName] = static_cast<int>(controller->clips.size());
            controller->clips.push_back(ParseClip(r, clipName, clip, *controller));
        }
    }

    // At least one layer, with at least one state each, is required; the default state below
    // relies on it.
    const Json& layers = r.List(document, "layers", "the document");
    if (layers.empty()) r.Fail("has no layers.");
    for (const auto& l : layers) {
        AnimatorControllerLayer layer;
        layer.name = r.Text(l, "name", "a layer");
        const std::string where = "layer '" + layer.name + "'";
        for (const auto& known : controller->layers)
            if (known.name == layer.name) r.Fail("has the layer '" + layer.name + "' twice.");
        layer.defaultWeight = r.Number(l, "weight", where, 1);
        layer.blendingMode = Choice(r, r.Text(l, "blending", where, false, "Override"), kBlendings,
                                    where + " has a blending, and");
        const Json& states = r.List(l, "states", where);
        if (states.empty()) r.Fail(where + " has no states.");
        // Names first, so that transitions may go to states listed after them.
        for (const auto& s : states) {
            AnimatorState state;
            state.name = r.Text(s, "name", where + " state");
            for (const auto& known : layer.states)
                if (known.name == state.name) r.Fail(where + " has the state '" + state.name + "' twice.");
            state.nameHash = Animator::StringToHash(state.name);
            // Joins layer and state, as in "Base.Run". State names are unique only within their
            // layer, so the short name's hash can occur in several layers.
            state.fullPathHash = Animator::StringToHash(layer.name + "." + state.name);
            layer.states.push_back(std::move(state));
        }
        // The first pass added exactly one state per entry in the same order, so both lists can
        // share an index.
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            const Json& s = states[i];
            AnimatorState& state = layer.states[i];
            const std::string at = where + " state '" + state.name + "'";
            // A state may have no clip, in which case its clip index keeps the default. A clip
            // that is named has to exist.
            if (auto clipName = r.Text(s, "clip", at, false); !clipName.empty()) {
                auto it = clipIndex.find(clipName);
                if (it == clipIndex.end()) r.Fail(at + " plays the missing clip '" + clipName + "'.");
                state.clip = it->second;
            }
            state.speed = r.Number(s, "speed", at, 1);
            state.loop = r.Flag(s, "loop", at, false);
            for (const auto& b : r.List(s, "behaviours", at)) {
                if (!b.is_string()) r.Fail(at + " has a behaviour that is not a name.");
                // Behaviours have to be registered before a controller that uses them is parsed.
                // Only the name is stored here; no behaviour is created.
                if (!StateMachineBehaviour::IsRegistered(b.get<std::string>()))
                    r.Fail(at + " has the unknown behaviour '" + b.get<std::string>() + "'.");
                state.behaviours.push_back(b.get<std::string>());
            }
            int t = 0;
            for (const auto& transition : r.List(s, "transitions", at))
                state.transitions.push_back(ParseTransition(r, transition, layer, *controller,
                                                            at + " transition " + std::to_string(t++)));
        }
        // Read after the states as well, because these transitions resolve their destinations by
        // name in the same list.
        int t = 0;
        for (const auto& transition : r.List(l, "anyStateTransitions", where))
            layer.anyStateTransitions.push_back(ParseTransition(
                r, transition, layer, *controller, where + " any-state transition " + std::to_string(t++)));
        // Without a written default the layer starts in its first state; front() is valid because
        // an empty list was refused above.
        const std::string defaultState = r.Text(l, "defaultState", where, false, layer.states.front().name);
        layer.defaultState = -1;
        for (std::size_t s = 0; s < layer.states.size(); ++s)
            if (layer.states[s].name == defaultState) layer.defaultState = static_cast<int>(s);
        if (layer.defaultState < 0) r.Fail(where + " starts in the missing state '" + defaultState + "'.");
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}

// Reads the whole file and parses it, with the path standing in as the name for messages and as
// the fallback name.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    // Binary mode hands the bytes to the parser unchanged on every platform.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw System::FormatException("The animator controller '" + path + "' cannot be read.");
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace Engine
