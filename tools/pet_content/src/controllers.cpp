/*
 * Builds the animation controllers of the pet's face, body and gum bubble as JSON: named clips of
 * keyed curves, and layers of states with the transitions between them. Clip turns keys given as
 * shares of its length into times, and the Reactions() table fills one clip per reaction for the
 * body and one for the face. Controller() makes the states of one side from that table and the
 * talk clips, so both sides share trigger names and lengths. Names hold the parts together: a
 * state plays the clip of its own name, and a reaction starts on the trigger of its own name.
 */
#include "pet_content/controllers.h"

#include <functional>
#include <utility>

#include "pet_content/gum.h"
#include "pet_content/pet.h"

namespace PetContent {

namespace {

// Bones of the body and the objects that carry each face shape, below the pet's root.
constexpr char kRoot[] = "Root";
// These paths repeat the parent chain of Skeleton() in body.cpp; a bone renamed or moved there
// needs the same change here, or its curves address a node that does not exist.
constexpr char kBody[] = "Root/Body";
constexpr char kSpine[] = "Root/Body/Spine";
constexpr char kTop[] = "Root/Body/Spine/Top";
// Idle holds this Smile weight and Smile() starts and ends at it, so a reaction fades to idle
// without a jump of the mouth. Being above 0, it leaves room for Smile(0) to look glum.
constexpr float kRestSmile = 15;

// The nodes that must take the same weight for a shape, or the patches would part from the skin
// they lie on. The eyes hang below the Spine bone, hence their longer paths, and join only for
// Blink, the one shape MakeEye() gives them.
std::vector<std::string> ShapeCarriers(const std::string& shape) {
    std::vector<std::string> paths = {kBodyNode, kMouthNode, kEyeLineNode, kCheeksNode};
    if (shape == "Blink")
        for (const char* eye : {kEyeLeftNode, kEyeRightNode})
            paths.push_back(std::string(kSpine) + "/" + eye);
    return paths;
}

// One clip: curves with keys at shares of its length, eased in and out (flat tangents).
class Clip {
  public:
    explicit Clip(float length) : _length(length) {}

    // Appends one curve and never merges: a second call for the same path and property writes a
    // second curve beside the first, so a clip should drive each property once. Keys must come in
    // rising order of share, from 0 to 1.
    Clip& Keys(const std::string& path, const std::string& property,
               const std::vector<std::pair<float, float>>& keys) {
        Json::Value document = Json::Value::array();
        for (const auto& [share, value] : keys) {
            // Times must rise strictly, so a key at or before the last one kept is dropped and the
            // earlier key wins. Hops() relies on this where one hop's landing is also the next
            // one's start.
            if (!document.empty() && document.back()[0].get<float>() >= share * _length) continue;
            document.push_back(Json::Value::array({share * _length, value, 0, 0}));
        }
        _curves.push_back(
            {{"path", path}, {"property", property}, {"interpolation", "Hermite"}, {"keys", document}});
        return *this;
    }
    // Out to `peak`, held, and back.
    Clip& Hold(const std::string& path, const std::string& property, float rest, float peak) {
        // In a clip of 2 s the peak is reached at 0.4 s, held until 1.5 s and left for rest at 2
        // s.
        return Keys(path, property, {{0, rest}, {0.2f, peak}, {0.75f, peak}, {1, rest}});
    }
    // `swings` times to each side of rest.
    Clip& Wave(const std::string& path, const std::string& property, float rest, float amplitude,
               int swings) {
        // The swings alternate, the positive side first, at even spacing. With 3 swings there are
        // 7 steps: peaks at 1/7, 3/7 and 5/7, dips at 2/7, 4/7 and 6/7, then rest at 1. With 0
        // swings only the two rest keys remain.
        std::vector<std::pair<float, float>> keys = {{0, rest}};
        const int steps = 2 * swings + 1;
        for (int i = 1; i < steps; ++i)
            keys.push_back({static_cast<float>(i) / steps, rest + (i % 2 ? amplitude : -amplitude)});
        keys.push_back({1, rest});
        return Keys(path, property, keys);
    }
    // Splits the clip into equal hops from the floor, each highest at its middle. Four hops in 2.2
    // s last 0.55 s each, so the first peaks at 0.275 s and lands at 0.55 s.
    Clip& Hops(float height, int count) {
        std::vector<std::pair<float, float>> keys;
        for (int k = 0; k < count; ++k) {
            const float start = static_cast<float>(k) / count, step = 1.0f / count;
            keys.insert(keys.end(), {{start, 0}, {start + step / 2, height}, {start + step, 0}});
        }
        return Keys(kRoot, "position.y", keys);
    }
    // A whole turn; the angle drops back to 0 (the same facing) before the fade to idle.
    Clip& Spin() { return Keys(kRoot, "rotation.y", {{0, 0}, {0.8f, 360}, {0.801f, 0}, {1, 0}}); }
    // Widens x and z by half of what y loses, which roughly keeps the volume: 0.07 gives 0.93 high
    // and 1.035 wide, a product of about 0.996. A negative amount stretches instead: -0.08 gives
    // 1.08 high and 0.96 wide.
    Clip& Squash(float amount) {
        Hold(kBody, "scale.y", 1, 1 - amount);
        Hold(kBody, "scale.x", 1, 1 + amount / 2);
        return Hold(kBody, "scale.z", 1, 1 + amount / 2);
    }
    // Weights run from 0 to 100. The same curve goes to each carrier, so body, patches and eyes
    // deform together.
    Clip& Shape(const std::string& shape, float rest, float peak) {
        for (const auto& path : ShapeCarriers(shape)) Hold(path, "blendShape." + shape, rest, peak);
        return *this;
    }
    // For a shape that moves more than once in a clip or needs its own timing, which the single
    // hold of Shape() cannot give.
    Clip& ShapeKeys(const std::string& shape, const std::vector<std::pair<float, float>>& keys) {
        for (const auto& path : ShapeCarriers(shape)) Keys(path, "blendShape." + shape, keys);
        return *this;
    }
    Clip& Smile(float peak) { return Shape("Smile", kRestSmile, peak); }

    Json::Value Document() const { return {{"length", _length}, {"curves", _curves}}; }

  private:
    float _length;
    // An array from the start, so that a clip without curves writes an empty list and not null.
    Json::Value _curves = Json::Value::array();
};

// One row makes a clip for each side. The functions receive an empty Clip of the row's length and
// only add curves to it; body should keep to bones and face to shapes, since each result goes into
// a different controller.
struct Reaction {
    // Also the name of the clip and the state. It must be listed in TriggerNames(), or the
    // transition into the state would test a parameter that no controller declares.
    const char* trigger;
    // Shared by both sides, so that a jaw movement at some share of the face clip meets the bone
    // movement at the same share of the body clip.
    float length;
    std::function<void(Clip&)> body;
    std::function<void(Clip&)> face;
};

// Each reaction moves the bones and/or the face and ends at the rest pose, so its fade back to
// idle is short and smooth.
const std::vector<Reaction>& Reactions() {
    // Built once, on the first call; the face and the body controller both read this table, so
    // their states come in the same order.
    static const std::vector<Reaction> reactions = {
        {"ShowTeeth", 2.0f,
         [](Clip& c) { c.Hold(kSpine, "rotation.x", 0, -5).Hold(kTop, "scale.x", 1, 1.05f); },
         [](Clip& c) { c.Smile(100).Shape("JawOpen", 0, 35); }},
        {"Angry", 2.0f, [](Clip& c) { c.Wave(kSpine, "rotation.y", 0, 6, 3).Squash(0.07f); },
         [](Clip& c) { c.Smile(0).Shape("Blink", 0, 45).Shape("JawOpen", 0, 10); }},
        {"Laugh", 2.2f, [](Clip& c) { c.Hops(0.12f, 4).Wave(kSpine, "rotation.z", 0, 5, 2); },
         [](Clip& c) {
             // Three jaw openings over the four hops of the body. The jaw stays at 25 between
             // them, so the mouth does not shut until the end.
             c.Smile(100)
                 .Shape("Blink", 0, 55)
                 .ShapeKeys("JawOpen",
                            {{0, 0}, {0.15f, 60}, {0.3f, 25}, {0.45f, 65}, {0.6f, 25}, {0.75f, 60}, {1, 0}});
         }},
        {"No", 1.8f, [](Clip& c) { c.Wave(kSpine, "rotation.y", 0, 14, 3); },
         [](Clip& c) { c.Smile(0).Shape("JawOpen", 0, 10); }},
        {"Sad", 2.4f, [](Clip& c) { c.Hold(kSpine, "rotation.x", 0, 12).Squash(0.06f); },
         [](Clip& c) { c.Smile(0).Shape("Blink", 0, 25); }},
        {"DownFinger", 1.8f,
         [](Clip& c) { c.Hold(kSpine, "rotation.x", 0, 14).Hold(kTop, "rotation.z", 0, 6); },
         [](Clip& c) { c.Smile(30).Shape("JawOpen", 0, 20); }},
        {"Happy", 2.0f, [](Clip& c) { c.Hops(0.18f, 2).Wave(kBody, "scale.y", 1, 0.05f, 2); },
         [](Clip& c) { c.Smile(100).Shape("Blink", 0, 50); }},
        {"ModelPose", 2.4f,
         [](Clip& c) {
             // Top is a child of Spine, so its -6 degrees take back half of the 12 degree lean and
             // the head ends 6 degrees off the body's upright.
             c.Hold(kSpine, "rotation.z", 0, 12)
                 .Hold(kRoot, "rotation.y", 0, 20)
                 .Hold(kTop, "rotation.z", 0, -6);
         },
         [](Clip& c) { c.Smile(90); }},
        {"Sad2", 2.4f,
         [](Clip& c) { c.Hold(kSpine, "rotation.x", 0, 15).Wave(kSpine, "rotation.z", 0, 4, 1); },
         [](Clip& c) { c.Smile(0).Shape("Blink", 0, 35); }},
        {"Sad3", 2.6f, [](Clip& c) { c.Hold(kSpine, "rotation.x", 0, 18).Squash(0.1f); },
         [](Clip& c) { c.Smile(0).Shape("Blink", 0, 70).Shape("JawOpen", 0, 12); }},
        {"ShowHand", 2.0f,
         [](Clip& c) { c.Hold(kSpine, "rotation.z", 0, 14).Wave(kTop, "rotation.z", 0, 6, 2); },
         [](Clip& c) { c.Smile(70).Shape("JawOpen", 0, 20); }},
        {"ShowHand2", 2.0f,
         [](Clip& c) { c.Hold(kSpine, "rotation.z", 0, -14).Wave(kTop, "rotation.z", 0, 6, 2); },
         [](Clip& c) { c.Smile(70).Shape("JawOpen", 0, 20); }},
        {"ShowLeg", 2.0f,
         [](Clip& c) { c.Hold(kRoot, "rotation.z", 0, 10).Hold(kRoot, "position.x", 0, 0.1f); },
         [](Clip& c) { c.Smile(80); }},
        {"ShowLeg2", 2.0f,
         [](Clip& c) { c.Hold(kRoot, "rotation.z", 0, -10).Hold(kRoot, "position.x", 0, -0.1f); },
         [](Clip& c) { c.Smile(80); }},
        {"Sleep", 3.0f, [](Clip& c) { c.Wave(kSpine, "rotation.z", 0, 6, 1).Squash(0.05f); },
         [](Clip& c) { c.Smile(20).Shape("Blink", 0, 100).Shape("JawOpen", 0, 8); }},
        {"Surprise", 1.6f, [](Clip& c) { c.Hops(0.3f, 1).Squash(-0.08f); },
         [](Clip& c) { c.Smile(0).Shape("JawOpen", 0, 80); }},
        {"Sadness", 2.6f, [](Clip& c) { c.Hold(kSpine, "rotation.x", 0, 20).Squash(0.08f); },
         [](Clip& c) { c.Smile(0).Shape("Blink", 0, 50); }},
        {"Love", 2.4f,
         [](Clip& c) {
             c.Wave(kSpine, "rotation.z", 0, 8, 2)
                 .Hold(kBody, "scale.x", 1, 1.04f)
                 .Hold(kBody, "scale.y", 1, 1.04f);
         },
         [](Clip& c) { c.Smile(100).Shape("Blink", 0, 60); }},
        {"Tired", 2.6f,
         [](Clip& c) {
             c.Hold(kSpine, "rotation.x", 0, 16).Wave(kSpine, "rotation.z", 0, 5, 1).Squash(0.1f);
         },
         [](Clip& c) { c.Smile(kRestSmile).Shape("Blink", 0, 65).Shape("JawOpen", 0, 10); }},
        {"UpFinger", 1.8f,
         [](Clip& c) { c.Hold(kSpine, "rotation.x", 0, -10).Hold(kRoot, "position.y", 0, 0.08f); },
         [](Clip& c) { c.Smile(60).Shape("JawOpen", 0, 25); }},
        {"Waiting", 2.4f, [](Clip& c) { c.Wave(kSpine, "rotation.z", 0, 6, 2).Hops(0.04f, 4); },
         [](Clip& c) { c.Smile(30); }},
        {"Yawn", 2.6f, [](Clip& c) { c.Hold(kSpine, "rotation.x", 0, -12).Squash(-0.06f); },
         [](Clip& c) { c.Smile(0).Shape("JawOpen", 0, 90).Shape("Blink", 0, 80); }},
        {"Dance1", 2.4f, [](Clip& c) { c.Hops(0.15f, 4).Wave(kSpine, "rotation.z", 0, 12, 2); },
         [](Clip& c) { c.Smile(100).Shape("Blink", 0, 40); }},
        {"Dance2", 2.4f, [](Clip& c) { c.Spin().Hops(0.1f, 2); },
         [](Clip& c) { c.Smile(90).Shape("JawOpen", 0, 30); }},
        {"Dance3", 2.4f,
         [](Clip& c) { c.Wave(kRoot, "position.x", 0, 0.2f, 2).Wave(kBody, "scale.y", 1, 0.07f, 4); },
         [](Clip& c) { c.Smile(100); }},
        {"FlyInSpace", 3.0f,
         [](Clip& c) { c.Hold(kRoot, "position.y", 0, 0.6f).Wave(kRoot, "rotation.z", 0, 8, 2); },
         [](Clip& c) { c.Smile(90).Shape("JawOpen", 0, 40); }},
        {"Listening", 2.4f,
         [](Clip& c) { c.Hold(kSpine, "rotation.z", 0, 12).Hold(kTop, "rotation.z", 0, 5); },
         [](Clip& c) { c.Smile(40); }},
        {"Greetings", 2.2f, [](Clip& c) { c.Hops(0.12f, 2).Wave(kTop, "rotation.z", 0, 12, 3); },
         [](Clip& c) { c.Smile(100).Shape("JawOpen", 0, 30); }},
        {"Thinking", 2.6f,
         [](Clip& c) {
             c.Hold(kSpine, "rotation.z", 0, -10)
                 .Hold(kSpine, "rotation.x", 0, -8)
                 .Wave(kTop, "rotation.z", 0, 3, 1);
         },
         [](Clip& c) { c.Smile(10).Shape("Blink", 0, 25); }},
        {"Disco", 2.4f, [](Clip& c) { c.Spin().Wave(kSpine, "rotation.z", 0, 10, 4); },
         [](Clip& c) { c.Smile(100).Shape("JawOpen", 0, 40); }},
        {"Greet_JumpingOut", 2.0f,
         [](Clip& c) {
             // Both curves use the same shares and must be retimed together. The root stays down
             // until 0.2 s while the body crouches to 0.85, then rises to 0.7 at 0.6 s as the body
             // stretches to 1.12, and lands at 1.2 s, squashed to 0.85 again. The 1.03 after it is
             // a small rebound.
             c.Keys(kRoot, "position.y", {{0, 0}, {0.1f, 0}, {0.3f, 0.7f}, {0.6f, 0}, {1, 0}})
                 .Keys(kBody, "scale.y",
                       {{0, 1}, {0.1f, 0.85f}, {0.3f, 1.12f}, {0.6f, 0.85f}, {0.8f, 1.03f}, {1, 1}});
         },
         [](Clip& c) { c.Smile(100).Shape("JawOpen", 0, 50); }},
        {"Greet_BlowingGum", 2.6f,
         [](Clip& c) {
             c.Hold(kBody, "scale.x", 1, 1.12f)
                 .Hold(kBody, "scale.y", 1, 1.12f)
                 .Hold(kBody, "scale.z", 1, 1.12f);
         },
         [](Clip& c) {
             // The lips stay nearly closed round the gum, then open wide from 1.69 s to 1.95 s,
             // while the gum's own clip of the same length is in its second, larger breath.
             c.Smile(30).ShapeKeys("JawOpen", {{0, 0}, {0.2f, 15}, {0.65f, 15}, {0.75f, 60}, {1, 0}});
         }},
        {"Greet_Trapped", 2.4f,
         [](Clip& c) { c.Wave(kBody, "scale.x", 1, 0.05f, 4).Wave(kSpine, "rotation.z", 0, 8, 4); },
         [](Clip& c) { c.Smile(0).Shape("Blink", 0, 60).Shape("JawOpen", 0, 30); }},
        {"Greet_Falling", 2.0f,
         [](Clip& c) {
             // Starts in the air, not at rest. The root lands at 0.9 s and the body keeps its
             // height until then; only after the contact does it flatten, to 0.8 at 1.1 s, and
             // spring back past 1.
             c.Keys(kRoot, "position.y", {{0, 0.8f}, {0.45f, 0}, {1, 0}})
                 .Keys(kBody, "scale.y", {{0, 1}, {0.45f, 1}, {0.55f, 0.8f}, {0.75f, 1.05f}, {1, 1}});
         },
         [](Clip& c) { c.Smile(0).Shape("JawOpen", 0, 60); }},
        {"Greet_Stunned", 2.4f,
         [](Clip& c) { c.Wave(kRoot, "rotation.y", 0, 15, 3).Wave(kSpine, "rotation.z", 0, 8, 3); },
         [](Clip& c) { c.Smile(10).Shape("Blink", 0, 50).Shape("JawOpen", 0, 25); }},
        {"Greet_StandUp", 2.2f,
         [](Clip& c) {
             // Starts low and bent forward, not at rest. Height and back straighten together by
             // 0.6 of the clip, so the overshoot to 1.1 comes just as the pet is upright.
             c.Keys(kBody, "scale.y", {{0, 0.8f}, {0.6f, 1.1f}, {0.8f, 0.97f}, {1, 1}})
                 .Keys(kSpine, "rotation.x", {{0, 20}, {0.6f, 0}, {1, 0}});
         },
         [](Clip& c) { c.Smile(60); }},
    };
    return reactions;
}

// The talk clips are not in Reactions(), since they play on a layer of their own. These names are
// also their triggers, and the lengths below belong to them by index.
constexpr const char* kTalking[] = {"Talking1", "Talking2", "Talking3"};
constexpr float kTalkLengths[] = {1.2f, 1.0f, 1.4f};

// An empty list of conditions is for a transition that leaves by time alone. Callers that need an
// exitTime add it to the result; without one, the document has no such entry.
Json::Value Transition(const std::string& to, float duration, Json::Value conditions) {
    return {{"to", to}, {"duration", duration}, {"conditions", std::move(conditions)}};
}

// A list of one condition without a threshold: it serves triggers with the default mode, and the
// Bool "Loop" with "IfNot".
Json::Value If(const std::string& parameter, const char* mode = "If") {
    return Json::Value::array({{{"parameter", parameter}, {"mode", mode}}});
}

// Tied to the Float parameter "JawOpen", which only the face controller declares, so its
// conditions make sense only there.
Json::Value Threshold(const char* mode, float threshold) {
    return Json::Value::array({{{"parameter", "JawOpen"}, {"mode", mode}, {"threshold", threshold}}});
}

// The clip has the state's name, so each state needs an entry of that name in the controller's
// clips. Without transitions of its own, a state is left only through the layer's anyState list.
Json::Value State(const std::string& name, bool loop, Json::Value transitions = Json::Value::array()) {
    return {{"name", name}, {"clip", name}, {"loop", loop}, {"transitions", std::move(transitions)}};
}

Json::Value Layer(const char* name, float weight, const char* blending, const std::string& defaultState,
                  Json::Value states, Json::Value anyState) {
    return {{"name", name},         {"weight", weight},
            {"blending", blending}, {"defaultState", defaultState},
            {"states", states},     {"anyStateTransitions", anyState}};
}

// Layers 0 and 1 of either controller, from the reactions' and talk clips of that side.
Json::Value Controller(const char* name, bool face) {
    Json::Value parameters = Json::Value::array();
    // Both sides declare the full list, even names that only one of them acts on, such as "Blink",
    // which has a layer in the face alone. The same trigger name therefore exists in both
    // controllers.
    for (const auto& trigger : TriggerNames()) parameters.push_back({{"name", trigger}, {"type", "Trigger"}});
    parameters.push_back({{"name", "Loop"}, {"type", "Bool"}});
    // This parameter is the input of the Mouth layer; the blend shape of the same name is what the
    // clips move.
    if (face) parameters.push_back({{"name", "JawOpen"}, {"type", "Float"}, {"default", 0}});

    // One set of clips for all layers, keyed by name: a name used twice would replace the earlier
    // clip, so names must differ across layers.
    Json::Value clips = Json::Value::object();
    Json::Value states = Json::Value::array(), anyState = Json::Value::array();
    Clip idle(kIdleLength);
    if (face)
        idle.ShapeKeys("Smile", {{0, kRestSmile}, {1, kRestSmile}});
    else  // breathing: a little taller and thinner, and a slow sway
        idle.Keys(kBody, "scale.y", {{0, 1}, {0.5f, 1.035f}, {1, 1}})
            .Keys(kBody, "scale.x", {{0, 1}, {0.5f, 0.985f}, {1, 1}})
            .Keys(kBody, "scale.z", {{0, 1}, {0.5f, 0.985f}, {1, 1}})
            .Keys(kSpine, "rotation.z", {{0, 0}, {0.25f, 1.5f}, {0.75f, -1.5f}, {1, 0}});
    clips["Idle"] = idle.Document();
    states.push_back(State("Idle", true));
    // Lets the "Idle" trigger cut any reaction short, without waiting for its exitTime.
    anyState.push_back(Transition("Idle", 0.2f, If("Idle")));
    for (const auto& reaction : Reactions()) {
        Clip clip(reaction.length);
        (face ? reaction.face : reaction.body)(clip);
        clips[reaction.trigger] = clip.Document();
        // Repeats while "Loop" is set; else back to idle near its end.
        Json::Value back = Transition("Idle", 0.25f, If("Loop", "IfNot"));
        // The state loops, so with "Loop" set the condition fails and the clip starts over. With
        // "Loop" clear, the fade begins at 0.9, when the curves are already on their way to rest.
        back["exitTime"] = 0.9f;
        states.push_back(State(reaction.trigger, true, Json::Value::array({back})));
        // Reached from any state, so a new reaction can interrupt the one that is playing.
        anyState.push_back(Transition(reaction.trigger, 0.15f, If(reaction.trigger)));
    }

    Json::Value talkStates = Json::Value::array(), talkAny = Json::Value::array();
    for (int i = 0; i < 3; ++i) {
        Clip clip(kTalkLengths[i]);
        if (face) {
            // The three clips open to 45, 55 and 65, with a second, smaller opening at 0.8 of
            // that: 36, 44 and 52. The first and last keys are both 5, so the loop has no jump.
            const float wide = 45.0f + 10.0f * i;
            clip.ShapeKeys("JawOpen",
                           {{0, 5}, {0.15f, wide}, {0.35f, 10}, {0.55f, wide * 0.8f}, {0.8f, 15}, {1, 5}});
        } else {
            // The body nods by 2, 3 and 4 degrees while the head sways 1, 2 and 3 times, which
            // sets the variants apart. Wave() begins and ends at rest, so these loop without a
            // jump too.
            clip.Wave(kSpine, "rotation.x", 0, 2.0f + i, 2).Wave(kTop, "rotation.z", 0, 2, 1 + i);
        }
        clips[kTalking[i]] = clip.Document();
        talkStates.push_back(State(kTalking[i], true));
        talkAny.push_back(Transition(kTalking[i], 0.15f, If(kTalking[i])));
    }

    // Talking has weight 0 because its layer has no still state: it starts in the looping Talking1
    // and only changes to another talk clip, so at full weight the pet would never stop talking.
    // The face's extra layers are appended later, which keeps Base at 0 and Talking at 1 on both
    // sides.
    Json::Value layers =
        Json::Value::array({Layer("Base", 1, "Override", "Idle", states, anyState),
                            Layer("Talking", 0, "Override", kTalking[0], talkStates, talkAny)});
    if (face) {
        // The voice's jaw opening, in three steps, on top of whatever the face does.
        const std::pair<const char*, float> mouths[] = {
            {"MouthClosed", 0}, {"MouthHalf", 35}, {"MouthWide", 75}};
        Json::Value mouthStates = Json::Value::array();
        for (const auto& [state, open] : mouths) {
            Clip clip(0.1f);
            // Opens from 0 to the step's weight within 0.1 s. These states must not loop, or the
            // jaw would fall back to 0 at each repeat. For MouthClosed the curve is flat at 0.
            clip.ShapeKeys("JawOpen", {{0, 0}, {1, open}});
            clips[state] = clip.Document();
        }
        // The states form a chain, so the mouth passes through MouthHalf both ways. A value of 0.5
        // leads from closed to half, being above 0.08, and on to wide, being above 0.3; a drop to
        // 0 leads back by the same steps.
        constexpr float kHalf = 0.08f, kWide = 0.3f;
        mouthStates.push_back(
            State("MouthClosed", false,
                  Json::Value::array({Transition("MouthHalf", 0.06f, Threshold("Greater", kHalf))})));
        mouthStates.push_back(
            State("MouthHalf", false,
                  Json::Value::array({Transition("MouthWide", 0.06f, Threshold("Greater", kWide)),
                                      Transition("MouthClosed", 0.1f, Threshold("Less", kHalf))})));
        mouthStates.push_back(
            State("MouthWide", false,
                  Json::Value::array({Transition("MouthHalf", 0.08f, Threshold("Less", kWide))})));
        // No anyState transitions: only the "JawOpen" value moves this layer, and reactions leave
        // it alone.
        layers.push_back(Layer("Mouth", 1, "Additive", "MouthClosed", mouthStates, Json::Value::array()));

        // The looping clip holds the regular blink at its end; the short one answers the "Blink"
        // trigger in between.
        Clip wait(kBlinkPeriod), blink(0.25f);
        // Turns fixed times before the end into shares: the lids start down 0.3 s before it and
        // are shut 0.15 s before it. With a period of 3 s the shares would be 0.9 and 0.95. The
        // period must be longer than 0.3 s, or start falls to 0 or below and Keys() drops that
        // key.
        const float shut = 1 - 0.15f / kBlinkPeriod, start = 1 - 0.3f / kBlinkPeriod;
        wait.ShapeKeys("Blink", {{0, 0}, {start, 0}, {shut, 100}, {1, 0}});
        // Shut after 0.1 s and open again after 0.25 s.
        blink.ShapeKeys("Blink", {{0, 0}, {0.4f, 100}, {1, 0}});
        clips["EyesOpen"] = wait.Document();
        clips["Blink"] = blink.Document();
        // No condition: once the blink has played to its end, the layer returns to the waiting
        // clip by itself.
        Json::Value reopen = Transition("EyesOpen", 0, Json::Value::array());
        reopen["exitTime"] = 1;
        layers.push_back(Layer("Blink", 1, "Additive", "EyesOpen",
                               Json::Value::array({State("EyesOpen", true), State("Blink", false, {reopen})}),
                               Json::Value::array({Transition("Blink", 0, If("Blink"))})));
    }
    return {{"name", name}, {"parameters", parameters}, {"clips", clips}, {"layers", layers}};
}

// The gum bubble's own controller: it rests tucked in the pet's mouth, swells on
// "Greet_BlowingGum", stays blown and wobbles on "Greet_Trapped" while "Loop" is set. Its curves
// scale the bubble's mesh node, so that tweens of the gum's root add to them.
Json::Value MakeGumController() {
    const std::string mesh = kGumMeshNode;
    // Gives the three axes the same keys, so the bubble keeps its round shape while its size
    // changes. It adds to the clip passed in, so each clip goes through it once.
    auto scaled = [&mesh](Clip& clip, const std::vector<std::pair<float, float>>& keys) {
        for (const char* axis : {"scale.x", "scale.y", "scale.z"}) clip.Keys(mesh, axis, keys);
        return clip.Document();
    };
    // A fiftieth of the full size, not 0, so the node's scale can still be inverted.
    constexpr float kTucked = 0.02f;
    // The blowing clip has the length of the "Greet_BlowingGum" reaction, so gum and jaw stay in
    // step; change both together. The trapped clip is half as long as its reaction and wobbles
    // twice in that time.
    Clip tucked(1), blowing(2.6f), blown(1.6f), trapped(1.2f);
    Json::Value clips = Json::Value::object();
    clips["Tucked"] = scaled(tucked, {{0, kTucked}, {1, kTucked}});
    // Chewing first, then two breaths, the second filling it out.
    clips["Greet_BlowingGum"] = scaled(
        blowing, {{0, kTucked}, {0.3f, kTucked}, {0.5f, 0.45f}, {0.62f, 0.38f}, {0.88f, 1.04f}, {1, 1}});
    // Starts at 1, where the blowing clip ends, so the switch between them needs no fade.
    clips["Blown"] = scaled(blown, {{0, 1}, {0.5f, 1.03f}, {1, 1}});
    // x and y move against each other: 1.06 wide and 0.95 high at a quarter, the reverse at three
    // quarters. The flat z curve makes this clip drive all three axes, as the other gum clips do.
    trapped.Keys(mesh, "scale.x", {{0, 1}, {0.25f, 1.06f}, {0.5f, 1}, {0.75f, 0.95f}, {1, 1}})
        .Keys(mesh, "scale.y", {{0, 1}, {0.25f, 0.95f}, {0.5f, 1}, {0.75f, 1.06f}, {1, 1}})
        .Keys(mesh, "scale.z", {{0, 1}, {1, 1}});
    clips["Greet_Trapped"] = trapped.Document();

    Json::Value parameters = Json::Value::array();
    Json::Value anyState = Json::Value::array();
    for (const auto& trigger : TriggerNames()) {
        // Looks for the prefix at position 0 only. The underscore counts: "Greetings" is passed
        // over, as are the ordinary reactions, so they do not touch the gum.
        if (trigger.rfind("Greet_", 0) != 0) continue;
        parameters.push_back({{"name", trigger}, {"type", "Trigger"}});
        // The other "Greet_" triggers, such as "Greet_Falling", tuck the bubble away again. A new
        // name with this prefix does the same unless it is added here with a state and a clip.
        const bool own = trigger == "Greet_BlowingGum" || trigger == "Greet_Trapped";
        anyState.push_back(Transition(own ? trigger : "Tucked", 0.15f, If(trigger)));
    }
    parameters.push_back({{"name", "Loop"}, {"type", "Bool"}});
    Json::Value blownOut = Transition("Blown", 0, Json::Value::array());
    blownOut["exitTime"] = 1;
    // Falls back to Blown and not to Tucked, so the bubble stays full size after the wobble until
    // one of the tucking triggers comes.
    Json::Value calmDown = Transition("Blown", 0.2f, If("Loop", "IfNot"));
    calmDown["exitTime"] = 0.9f;
    Json::Value states = Json::Value::array(
        {State("Tucked", true), State("Greet_BlowingGum", false, Json::Value::array({blownOut})),
         State("Blown", true), State("Greet_Trapped", true, Json::Value::array({calmDown}))});
    return {{"name", "Gum"},
            {"parameters", parameters},
            {"clips", clips},
            {"layers", Json::Value::array({Layer("Base", 1, "Override", "Tucked", states, anyState)})}};
}

}  // namespace

// The names that drive the controllers, in the order their parameters are written. A new reaction
// needs both a name here and a row in Reactions(); a name alone declares a trigger that starts
// nothing. The list is built once, so the returned reference stays valid.
const std::vector<std::string>& TriggerNames() {
    static const std::vector<std::string> names = {"ShowTeeth",
                                                   "Angry",
                                                   "Laugh",
                                                   "No",
                                                   "Sad",
                                                   "DownFinger",
                                                   "Happy",
                                                   "Idle",
                                                   "ModelPose",
                                                   "Sad2",
                                                   "Sad3",
                                                   "ShowHand",
                                                   "ShowHand2",
                                                   "ShowLeg",
                                                   "ShowLeg2",
                                                   "Sleep",
                                                   "Surprise",
                                                   "Sadness",
                                                   "Love",
                                                   "Tired",
                                                   "UpFinger",
                                                   "Waiting",
                                                   "Yawn",
                                                   "Dance1",
                                                   "Dance2",
                                                   "Dance3",
                                                   "Blink",
                                                   "FlyInSpace",
                                                   "Listening",
                                                   "Greetings",
                                                   "Thinking",
                                                   "Talking1",
                                                   "Talking2",
                                                   "Talking3",
                                                   "Disco",
                                                   "Greet_JumpingOut",
                                                   "Greet_BlowingGum",
                                                   "Greet_Trapped",
                                                   "Greet_Falling",
                                                   "Greet_Stunned",
                                                   "Greet_StandUp"};
    return names;
}

Json::Value FaceController() {
    return Controller("Face", true);
}
Json::Value BodyController() {
    return Controller("Body", false);
}
// Returned for the caller to store; WriteControllers() below writes only the face and the body.
Json::Value GumController() {
    return MakeGumController();
}

// Two separate documents, so face and body can be in different states at once; a reaction on both
// needs its trigger set on each.
void WriteControllers(Output& output) {
    output.Controller("Pet/Animator/Face", "pet/face_controller.json", FaceController());
    output.Controller("Pet/Animator/Body", "pet/body_controller.json", BodyController());
}

}  // namespace PetContent
