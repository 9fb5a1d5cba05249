// Reading the suggestions out of a 64 KB answer and cleaning its text: a long answer with
// bracketed prose and the block at its end, and a hostile one made only of brackets, braces and
// quotes. Goal: the scan within 0.2 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "assistant/assistant_service.h"
#include "assistant/relay/suggestion_scanner.h"

namespace {

constexpr std::size_t kAnswerBytes = 64 * 1024;

std::string LongAnswer() {
    std::string text;
    const std::string line = "Once upon a time [a little] pet met a \"friendly\" cloud {who smiled}.\n";
    while (text.size() + line.size() < kAnswerBytes - 200) text += line;
    text += R"([{"emoji":"🙂","content":"Tell me more"},{"emoji":"🎈","content":"Let's play"},)"
            R"({"emoji":"💃","content":"Dance!","command":"Dancing"}])";
    return text;
}

// Groups nested as deep as the scanner tracks, every span naming "emoji" and "content" and none
// of them JSON: the most parsing the scanner can be made to do.
std::string HostileAnswer() {
    std::string group;
    for (std::size_t i = 0; i < Services::TextSpeech::MaxTrackedBracketDepth; ++i)
        group += R"([{"emoji":"x","content":)";
    group += std::string(Services::TextSpeech::MaxTrackedBracketDepth, ']');
    std::string text;
    while (text.size() + group.size() < kAnswerBytes) text += group;
    return text;
}

void BM_ScanSuggestions(benchmark::State& state, std::string (*make)()) {
    const std::string text = make();
    for (auto _ : state) benchmark::DoNotOptimize(Services::TextSpeech::ScanSuggestions(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ClearString(benchmark::State& state) {
    const std::string text = LongAnswer();
    for (auto _ : state) benchmark::DoNotOptimize(Services::TextSpeech::AssistantService::ClearString(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(BM_ScanSuggestions, LongAnswer, LongAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScanSuggestions, HostileAnswer, HostileAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearString)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
