// Speed of the tween manager: one frame of many running tweens (the goal is 1,000 in at most
// 0.2 ms), alone and as parts of sequences, and the cost of making and finishing tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/testing/virtual_loop.h"
#include "tween/tween.h"

namespace {

using Engine::Vector3;

constexpr double kFrame = 1.0 / 60;

// Endless yoyo loops, so the tweens keep running however long the benchmark goes.
void FloatTweens(benchmark::State& state) {
    Engine::Testing::VirtualLoop loop;
    loop.RunFrame(0);
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        float* slot = &values[i];
        Tween::To([slot] { return *slot; }, [slot](float v) { *slot = v; }, 1.0f,
                  0.5f + 0.001f * static_cast<float>(i))
            ->SetLoops(-1, Tween::LoopType::Yoyo)
            ->SetEase(Tween::Ease::OutBack);
    }
    for (auto _ : state) {
        loop.RunFrame(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(count);
}
BENCHMARK(FloatTweens)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void VectorTweensOfTargets(benchmark::State& state) {
    Engine::Testing::VirtualLoop loop;
    loop.RunFrame(0);
    struct Widget {
        Vector3 position;
        Vector3 Position() const { return position; }
        void SetPosition(Vector3 p) { position = p; }
    };
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::shared_ptr<Widget>> widgets;
    for (std::size_t i = 0; i < count; ++i) {
        widgets.push_back(std::make_shared<Widget>());
        Tween::To(widgets.back(), &Widget::Position, &Widget::SetPosition, Vector3(1, 2, 3), 0.75f)
            ->SetLoops(-1, Tween::LoopType::Yoyo);
    }
    for (auto _ : state) loop.RunFrame(kFrame);
    state.counters["tweens"] = static_cast<double>(count);
}
BENCHMARK(VectorTweensOfTargets)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 250 endless sequences of four parts each: 1,000 running tweens.
void SequenceParts(benchmark::State& state) {
    Engine::Testing::VirtualLoop loop;
    loop.RunFrame(0);
    std::vector<float> values(1000);
    for (std::size_t s = 0; s < 250; ++s) {
        auto sequence = Tween::NewSequence();
        for (std::size_t p = 0; p < 4; ++p) {
            float* slot = &values[s * 4 + p];
            auto part = Tween::To([slot] { return *slot; }, [slot](float v) { *slot = v; }, 1.0f, 0.4f);
            if (p % 2 == 0)
                sequence->Append(part);
            else
                sequence->Join(part);
        }
        sequence->SetLoops(-1);
    }
    for (auto _ : state) loop.RunFrame(kFrame);
}
BENCHMARK(SequenceParts)->Unit(benchmark::kMicrosecond);

// Making 100 short tweens a frame that finish after six frames.
void MakeAndFinish(benchmark::State& state) {
    Engine::Testing::VirtualLoop loop;
    loop.RunFrame(0);
    float value = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.1f);
        loop.RunFrame(kFrame);
    }
    benchmark::DoNotOptimize(value);
}
BENCHMARK(MakeAndFinish)->Unit(benchmark::kMicrosecond);

// The loop itself, for subtracting from the figures above.
void EmptyFrame(benchmark::State& state) {
    Engine::Testing::VirtualLoop loop;
    loop.RunFrame(0);
    for (auto _ : state) loop.RunFrame(kFrame);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
