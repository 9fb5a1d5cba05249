/*
 * Pins down keyframe curves, the hashing of animator names and the reading of animator controller
 * documents. The controller tests build JSON text, hand it to AnimatorController::Parse or write
 * it to a temporary folder for Load, and check the result or the message of the exception. A
 * refused document must name both its file and its fault. The string hash links the parts, since a
 * parameter is looked up by its hash and not by its text.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <string>

#include "engine/animation/animation_curve.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/exceptions.h"
#include "engine/testing/temp_dir.h"

using namespace Engine;
using ::testing::HasSubstr;

TEST(AnimationCurveTest, EvaluatesEachInterpolation) {
    // Each key is time, value, arriving tangent, leaving tangent. Only the first key leaves with a
    // slope, 2, so the Hermite case at 0.5 differs from the linear one: 0.75 against 0.5.
    const std::vector<Keyframe> keys = {{0, 0, 0, 2}, {1, 1, 0, 0}, {2, 3, 0, 0}};
    struct Case {
        CurveInterpolation interpolation;
        float time, expected;
    };
    // On the second segment the linear case gives 1 + 0.5·(3 − 1) = 2. A constant curve holds the
    // earlier key until the next key's exact time, hence 0 at 0.9 and 1 at 1. Times outside the
    // keys take the value of the nearest end key: −1 gives 0 and 9 gives 3.
    for (Case c :
         {Case{CurveInterpolation::Linear, 0.5f, 0.5f}, Case{CurveInterpolation::Linear, 1.5f, 2.f},
          Case{CurveInterpolation::Constant, 0.9f, 0.f}, Case{CurveInterpolation::Constant, 1.f, 1.f},
          // h00·0 + h10·1·2 + h01·1 + h11·1·0 at s = 0.5: 0.125·2 + 0.5
          Case{CurveInterpolation::Hermite, 0.5f, 0.75f}, Case{CurveInterpolation::Hermite, 1.5f, 2.f},
          Case{CurveInterpolation::Hermite, -1.f, 0.f}, Case{CurveInterpolation::Linear, 9.f, 3.f}}) {
        AnimationCurve curve(keys, c.interpolation);
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected)
            << "interpolation " << static_cast<int>(c.interpolation) << " at " << c.time;
    }
    // Two keys at the same time would leave a segment of zero length, so the constructor refuses
    // them.
    EXPECT_THROW(AnimationCurve({{1, 0}, {1, 1}}, CurveInterpolation::Linear), System::ArgumentException);
}

TEST(AnimatorControllerTest, StringToHashIsStable) {
    // CRC-32 of the names, as stored content and other processes compute them.
    EXPECT_EQ(Animator::StringToHash("Blink"), -201737511);
    // The hash is a signed int, so a checksum of 2^31 or more shows as a negative number.
    EXPECT_EQ(Animator::StringToHash("Base.Idle"), -1405706489);
}

TEST(AnimatorControllerTest, ABadDocumentNamesItsFaultAndTheFile) {
    // The default state names this behaviour, and an unregistered name is an error of its own, so
    // it must be registered before any document is parsed.
    StateMachineBehaviour::Register<StateMachineBehaviour>("Nothing");
    const std::string state =
        R"({"name": "A", "clip": "C", "behaviours": ["Nothing"], "transitions": [%T%]})";
    const std::string base =
        R"({"parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Size", "type": "Float"}],
            "clips": {"C": {"curves": [%CURVE%]}},
            "layers": [{"name": "L", "states": [%STATE%, {"name": "B"}]}]})";
    // Fills the state first and then the document around it. A state passed as `st` must still
    // contain %T%, even when it has no transitions, because replacing at a position that was not
    // found throws std::out_of_range.
    auto document = [&](std::string transition,
                        std::string curve = R"({"property": "scale.x", "keys": [[0, 1]]})",
                        std::string st = {}) {
        std::string s = st.empty() ? state : st;
        s.replace(s.find("%T%"), 3, transition);
        std::string d = base;
        d.replace(d.find("%CURVE%"), 7, curve);
        d.replace(d.find("%STATE%"), 7, s);
        return d;
    };
    // The default document must be accepted; otherwise the refusals below could come from the
    // template and not from the fault put into it.
    EXPECT_NO_THROW(AnimatorController::Parse(document(R"({"to": "B", "exitTime": 1})"), "ok.json"));
    struct Case {
        std::string text, message;
    };
    // Apart from the text that is not JSON, each case puts one fault into the accepted document.
    // The last one names its state 'B', which collides with the 'B' already in the template.
    const std::vector<Case> cases = {
        {"{", "is not valid JSON"},
        {document(R"({"to": "Jump", "exitTime": 1})"), "goes to the missing state 'Jump'"},
        {document(R"({"to": "B", "conditions": [{"parameter": "Run"}]})"),
         "tests the unknown parameter 'Run'"},
        {document(R"({"to": "B", "conditions": [{"parameter": "Size", "mode": "If"}]})"),
         "tests the parameter 'Size' with a mode that does not suit its type"},
        {document(R"({"to": "B"})"), "has neither an exit time nor conditions"},
        {document(R"({"to": "B", "exitTime": 1})", R"({"property": "colour", "keys": [[0, 1]]})"),
         "'colour' is none of the known ones"},
        {document(R"({"to": "B", "exitTime": 1})", R"({"property": "scale.x", "keys": [[1, 1], [0, 1]]})"),
         "has keys out of time order"},
        {document(R"({"to": "B", "exitTime": 1})",
                  R"({"property": "scale.x", "interpolation": "Hermite", "keys": [[0, 1]]})"),
         "has a key that is not a list of 4 numbers"},
        {document("", R"({"property": "scale.x", "keys": [[0, 1]]})",
                  R"({"name": "A", "clip": "Missing", "transitions": [%T%]})"),
         "plays the missing clip 'Missing'"},
        {document("", R"({"property": "scale.x", "keys": [[0, 1]]})",
                  R"({"name": "A", "behaviours": ["Unheard"], "transitions": [%T%]})"),
         "has the unknown behaviour 'Unheard'"},
        {document("", R"({"property": "scale.x", "keys": [[0, 1]]})",
                  R"({"name": "B", "transitions": [%T%]})"),
         "has the state 'B' twice"},
    };
    for (const auto& c : cases)
        EXPECT_THAT([&] { AnimatorController::Parse(c.text, "face.controller.json"); },
                    ::testing::ThrowsMessage<System::FormatException>(
                        ::testing::AllOf(HasSubstr("'face.controller.json'"), HasSubstr(c.message))))
            << c.message;
}

TEST(AnimatorControllerTest, LoadsAFileAndNamesAMissingOne) {
    StorageTesting::TempDir dir;
    const auto path = (dir.Path() / "pet.controller.json").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(path) << R"({"parameters": [{"name": "Blink", "type": "Trigger"}],
                               "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
    auto controller = AnimatorController::Load(path);
    EXPECT_EQ(controller->name, path);
    // FindParameter takes the hash and returns the index in the parameter list, here 0 for the
    // only entry.
    EXPECT_EQ(controller->FindParameter(Animator::StringToHash("Blink")), 0);
    EXPECT_THAT([&] { AnimatorController::Load(path + ".missing"); },
                ::testing::ThrowsMessage<System::FormatException>(HasSubstr(path + ".missing")));
}
