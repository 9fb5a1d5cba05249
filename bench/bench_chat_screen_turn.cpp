// One chat turn in the composed app (the desktop forms, drawn headless at 540 x 960) against the
// stand-in relay on loopback, which answers and speaks: a returning family's chat, past its
// greeting and one warm-up turn, is asked a question as the typed line hands it over, and frames
// run at 60 a second in real time (so the relay, the voice's download and the mix keep the
// program's pace) until the answer has been revealed in its bubble, spoken, and its chips are up.
// - BM_ChatTurnUpdate: the main thread's CPU time of each frame, update only, from the answer's
//   arrival until its chips are up (the goal: at most 1 ms). Time is that mean; counters: its
//   95th percentile and maximum, the frames over 1 ms and the frames of a presentation per turn,
//   and the mean frame while the relay answers.
// - BM_ChatTurnDrawn: the real time of each frame of the whole turn, updated and drawn on the
//   software rasteriser. Time is that mean; counters: its median, 95th percentile and maximum,
//   the main thread's CPU time in the update and in the drawing, the frames per turn and those
//   over 16.7 ms (below 60 fps) per turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "assistant/assistant_service.h"
#include "bench_main_world.h"
#include "bench_thread_time.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_engine.h"
#include "main_scene_probes.h"
#include "relay_peers.h"
#include "returning_family.h"

namespace {

using UI::Navigation::Scenes::Main::Screens::AssistantScreen::MainAssistantScreen;

// The stand-in pet's longest English answer.
constexpr const char* kQuestion = "I had a bad day and I feel sad";
constexpr int kTurnFrameBound = 60 * 60;
constexpr double kDrawnFrameBudgetMs = 1000.0 / 60;

struct ChatWorld : AppTest::RelayPeers, Bench::MainWorld {
    ChatWorld() : MainWorld(Unstarted{}) {
        Start([this](App::PlatformServices& platform) {
            AppTest::SeedReturningFamily(*platform.preferences);
            PointAtTheRelay(platform, true);
        });
    }

    // Paced frames until the chat shows and its greeting has been told to its end.
    bool StepToTheChat() {
        return PacedStepUntil(
            [&] {
                if (!app->IsMainStateApplied()) return false;
                chat = AppTest::MainSceneChatScreen();
                return chat && !Answer().empty() &&
                       chat->MoobleResponseComponent().ReplayButton()->GameObject().ActiveInHierarchy();
            },
            kTurnFrameBound);
    }
    std::string Answer() const { return chat->MoobleResponseComponent().ResponseText()->ShownText(); }

    enum class Phase { Waiting, Presenting };
    // Hands the question over as the typed line does and runs `frame(phase)` until the answer is
    // presented: Waiting until the relay's answer has arrived, Presenting after it. False when the
    // turn did not end within a minute of frames.
    template <class Frame>
    bool Turn(Frame&& frame) {
        auto assistant = app->Container().Resolve<Services::TextSpeech::AssistantService>();
        const std::int32_t before = assistant->ResponseCount();
        Speech::Testing::ScriptedSpeechPlugin::Send({Speech::Testing::Recognition("onResults", kQuestion)});
        for (int i = 0; i < kTurnFrameBound; ++i) {
            const bool answered = assistant->ResponseCount() > before;
            if (answered && !chat->IsRequestInFlight() && !AppTest::ShownChips(*chat).empty()) return true;
            frame(answered ? Phase::Presenting : Phase::Waiting);
        }
        return false;
    }
    bool WarmUp() {
        return StepToTheChat() && Turn([&](Phase) { PacedStep(); });
    }

    // The pet's voice is mixed on the loop's clock, as the headless program mixes it.
    Engine::Audio::AudioEngine audio{loop, std::make_unique<Engine::Audio::NullAudioDevice>()};
    Engine::Ref<MainAssistantScreen> chat;
};

// Frame times in milliseconds.
struct FrameTimes {
    std::vector<double> ms;

    double Mean() const {
        return ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    }
    double Percentile(double share) const {
        if (ms.empty()) return 0;
        auto sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))];
    }
    double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double CountOver(double limit) const {
        return static_cast<double>(std::count_if(ms.begin(), ms.end(), [&](double t) { return t > limit; }));
    }
};

// Past the warm-up, one turn an iteration, each frame run by `frame(phase)` at the program's pace;
// an iteration's time is the mean of the frame times `timed` gained in it. False, with the
// benchmark skipped, when a turn did not end.
template <class Frame>
bool MeasureTurns(benchmark::State& state, ChatWorld& world, const FrameTimes& timed, Frame frame) {
    if (!world.WarmUp()) {
        state.SkipWithError("the chat did not answer");
        return false;
    }
    for (auto _ : state) {
        const auto first = static_cast<std::ptrdiff_t>(timed.ms.size());
        if (!world.Turn([&](ChatWorld::Phase phase) { world.Paced([&] { frame(phase); }); })) {
            state.SkipWithError("the turn did not end");
            return false;
        }
        const FrameTimes turn{{timed.ms.begin() + first, timed.ms.end()}};
        state.SetIterationTime(turn.Mean() * 1e-3);
    }
    return true;
}

benchmark::Counter PerTurn(double total) {
    return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void BM_ChatTurnUpdate(benchmark::State& state) {
    ChatWorld world;
    FrameTimes presenting, waiting;
    const bool measured = MeasureTurns(state, world, presenting, [&](ChatWorld::Phase phase) {
        const double start = Bench::ThreadCpuSeconds();
        world.loop.Step(1.0 / 60);
        const double spent = (Bench::ThreadCpuSeconds() - start) * 1e3;
        (phase == ChatWorld::Phase::Presenting ? presenting : waiting).ms.push_back(spent);
    });
    if (!measured) return;
    state.counters["p95_ms"] = presenting.Percentile(0.95);
    state.counters["max_ms"] = presenting.Max();
    state.counters["frames_over_1ms"] = PerTurn(presenting.CountOver(1.0));
    state.counters["presenting_frames"] = PerTurn(static_cast<double>(presenting.ms.size()));
    state.counters["waiting_frame_ms"] = waiting.Mean();
    state.counters["answer_chars"] = static_cast<double>(world.Answer().size());
}
BENCHMARK(BM_ChatTurnUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

void BM_ChatTurnDrawn(benchmark::State& state) {
    ChatWorld world;
    FrameTimes drawn, update, drawing;
    const bool measured = MeasureTurns(state, world, drawn, [&](ChatWorld::Phase) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = Bench::ThreadCpuSeconds();
        world.loop.Step(1.0 / 60);
        const double drawStart = Bench::ThreadCpuSeconds();
        world.Frame();
        const double cpuEnd = Bench::ThreadCpuSeconds();
        update.ms.push_back((drawStart - cpuStart) * 1e3);
        drawing.ms.push_back((cpuEnd - drawStart) * 1e3);
        drawn.ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    });
    if (!measured) return;
    state.counters["p50_ms"] = drawn.Percentile(0.5);
    state.counters["p95_ms"] = drawn.Percentile(0.95);
    state.counters["max_ms"] = drawn.Max();
    state.counters["update_ms"] = update.Mean();
    state.counters["draw_main_thread_ms"] = drawing.Mean();
    state.counters["turn_frames"] = PerTurn(static_cast<double>(drawn.ms.size()));
    state.counters["frames_over_16_7ms"] = PerTurn(drawn.CountOver(kDrawnFrameBudgetMs));
}
BENCHMARK(BM_ChatTurnDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
