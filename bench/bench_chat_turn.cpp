// Main-thread time of one chat turn against a relay on loopback: building and encoding the
// request, starting the transfer, reading the answer, its suggestions and its text, and keeping
// the conversation. The relay's own time and the idle frames while it answers are left out: each
// frame a turn spans is charged at the cost of an idle frame, measured beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "assistant/assistant_service.h"
#include "bench_thread_time.h"
#include "engine/testing/virtual_loop.h"
#include "json/value.h"
#include "testing_peers/loopback_http_server.h"

namespace {

using Bench::ThreadCpuSeconds;
using Engine::Testing::HttpReply;
using Services::TextSpeech::AssistantService;

// A typical answer: a few sentences, three suggestions, an emotion and a clip.
std::string TypicalAnswer() {
    std::string content =
        "What a lovely idea! Dinosaurs were huge animals that lived a very long time ago. Some were as "
        "tall as a house and some were as small as a chicken. Which one is your favourite?";
    Json::Value suggestions = Json::Value::array();
    for (const char* text : {"T-Rex!", "Tell me more", "Let's dance"})
        suggestions.push_back({{"emoji", "🦖"}, {"content", text}});
    Json::Value body = {
        {"entry",
         {{"role", "model"}, {"content", content}, {"emotion", "Joy"}, {"suggestions", suggestions}}},
        {"clipUrl", "/relay/voice/1.mp3"},
        {"totalTokensUsage", 420}};
    return Json::Dump(body);
}

void BM_ChatTurnMainThread(benchmark::State& state) {
    Engine::Testing::LoopbackHttpServer relay;
    relay.Route("/relay/gpt-assistant", HttpReply::Text(200, TypicalAnswer(), "application/json"));
    Engine::Testing::VirtualLoop loop;
    Services::TextSpeech::RelaySettings settings;
    settings.timeout = std::chrono::seconds(10);
    AssistantService service(settings, Services::TextSpeech::AssistantServiceDependencies{});
    if (!service.SetApiServerUrl(relay.Url("/relay/"))) state.SkipWithError("relay address refused");
    service.Context = std::string(2000, 'c');  // an instruction of the default's size, and more
    service.SuggestionsContext = std::string(600, 's');
    service.EmotionContext = std::string(300, 'e');
    service.SetCurrentBody(service.CurrentBody());

    auto turn = [&](std::int64_t& frames) {
        auto task = service.MakeRequest("Tell me about dinosaurs, please!");
        while (!task.IsCompleted()) {
            loop.RunFrame();
            ++frames;
        }
        if (task.Status() != Async::TaskStatus::Succeeded) throw std::runtime_error("turn failed");
    };
    std::int64_t warm = 0;
    for (int i = 0; i < 12; ++i) turn(warm);  // a full conversation and a kept connection

    // The idle frame's cost on this machine.
    const int idleFrames = 2000;
    double idleStart = ThreadCpuSeconds();
    for (int i = 0; i < idleFrames; ++i) loop.RunFrame();
    const double idleFrame = (ThreadCpuSeconds() - idleStart) / idleFrames;

    double total = 0;
    for (auto _ : state) {
        std::int64_t frames = 0;
        double start = ThreadCpuSeconds();
        turn(frames);
        double spent = ThreadCpuSeconds() - start - static_cast<double>(frames) * idleFrame;
        if (spent < 0) spent = 0;
        total += spent;
        state.SetIterationTime(spent);
    }
    state.counters["main_thread_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["idle_frame_us"] = idleFrame * 1e6;
    state.counters["context_entries"] = static_cast<double>(service.CurrentBody().context.size());
}
BENCHMARK(BM_ChatTurnMainThread)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
