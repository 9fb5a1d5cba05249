// Speed of the animator: one update of the pet's two animators (face and body), each with 40
// parameters, a reaction layer of 20 states reached by any-state triggers and an additive talking
// layer, while a trigger fires every few frames. The goal is at most 20 µs for both.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/blend_shape_target.h"
#include "engine/clock.h"
#include "engine/objects/objects.h"
#include "engine/player_loop.h"

namespace {

using namespace Engine;

constexpr int kParameters = 40;
constexpr int kStates = 20;

// Built with a stream: GCC 12 sees a false overlap (-Wrestrict) in chains of string sums.
std::string Controller() {
    std::ostringstream d;
    d << R"({"parameters": [)";
    for (int i = 0; i < kParameters - 2; ++i) d << R"({"name": "T)" << i << R"(", "type": "Trigger"},)";
    d << R"({"name": "Loop", "type": "Bool"}, {"name": "JawOpen", "type": "Float"}], "clips": {)";
    for (int s = 0; s < kStates; ++s)
        d << R"("C)" << s << R"(": {"curves": [
            {"path": "Body", "property": "position.y", "interpolation": "Hermite",
             "keys": [[0, 0, 0, 1], [0.5, 0.2, 0, 0], [1, 0, -1, 0]]},
            {"path": "Body", "property": "rotation.z", "keys": [[0, 0], [0.5, 10], [1, 0]]},
            {"path": "Body", "property": "scale.x", "keys": [[0, 1], [1, 1.1]]},
            {"path": "Face", "property": "blendShape.0", "keys": [[0, 0], [0.5, 100], [1, 0]]},
            {"path": "Face", "property": "blendShape.1", "keys": [[0, 0], [1, 50]]}]},)";
    d << R"("Talk": {"length": 0.4, "curves": [
            {"path": "Face", "property": "blendShape.2", "keys": [[0, 0], [0.2, 80], [0.4, 0]]}]}},
        "layers": [{"name": "Reactions", "states": [)";
    for (int s = 0; s < kStates; ++s)
        d << (s ? "," : "") << R"({"name": "S)" << s << R"(", "clip": "C)" << s
          << R"(", "loop": true, "transitions": [{"to": "S0", "exitTime": 1, "duration": 0.1}]})";
    d << R"(], "anyStateTransitions": [)";
    for (int s = 0; s < kStates; ++s)
        d << (s ? "," : "") << R"({"to": "S)" << s << R"(", "duration": 0.1, "conditions": [{"parameter": "T)"
          << s << R"("}]})";
    d << R"(]}, {"name": "Talking", "blending": "Additive", "states": [{"name": "Talk", "clip": "Talk", "loop": true}]}]})";
    return d.str();
}

// The face's blend shapes, as a skinned mesh renderer takes them.
class Weights : public Behaviour, public IBlendShapeTarget {
  public:
    float weights[3] = {};
    void SetBlendShapeWeight(int index, float weight) override { weights[index] = weight; }
};

void BM_TwoAnimatorsUpdate(benchmark::State& state) {
    auto clock = std::make_shared<VirtualClock>();
    PlayerLoop loop{clock};
    SceneRegistry registry{&loop};
    auto controller = AnimatorController::Parse(Controller(), "bench");
    Animator* animators[2];
    for (auto*& animator : animators) {
        auto root = GameObject::Create("Pet");
        GameObject::Create("Body", root->Transform());
        GameObject::Create("Face", root->Transform())->AddComponent<Weights>();
        animator = root->AddComponent<Animator>().Get();
        animator->SetRuntimeAnimatorController(controller);
    }
    std::vector<int> triggers;
    for (int s = 0; s < kStates; ++s) {
        std::ostringstream name;
        name << 'T' << s;
        triggers.push_back(Animator::StringToHash(name.str()));
    }
    const int jawOpen = Animator::StringToHash("JawOpen");
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)
            for (auto* a : animators) a->SetTrigger(triggers[static_cast<std::size_t>(frame / 30 % kStates)]);
        for (auto* a : animators) {
            a->SetFloat(jawOpen, 0.5f);
            a->Update(1.f / 60);
        }
    }
}
BENCHMARK(BM_TwoAnimatorsUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
