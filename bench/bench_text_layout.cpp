// Speed of text layout: shaping and laying out 1,000 characters once the glyphs are in the atlas
// (the goal is at most 0.2 ms), for plain English, Russian and rich text with colour and bold;
// and with words never shaped before (no run the shaping has kept applies).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/font_chain.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace {

using namespace Engine::Text;

// `pattern` repeated up to 1,000 shown characters.
std::string Repeat(const std::string& pattern, int shownPerPattern) {
    std::string text;
    for (int shown = 0; shown + shownPerPattern <= 1000; shown += shownPerPattern) text += pattern;
    return text;
}

void LayoutThousandCharacters(benchmark::State& state, const std::string& text) {
    FontLibrary library;
    FontChain fonts(library);
    GlyphAtlas atlas;
    TextSettings settings;
    settings.text = text;
    settings.fontSize = 28;
    settings.rect = Engine::Rect(0, 0, 500, 2000);
    settings.alignment = Engine::UI::TextAnchor::UpperCenter;
    TextLayout warm = LayoutText(settings, fonts, atlas);
    for (auto _ : state) {
        TextLayout layout = LayoutText(settings, fonts, atlas);
        benchmark::DoNotOptimize(layout.quads.data());
    }
    state.counters["characters"] = warm.characterCount;
    state.counters["lines"] = static_cast<double>(warm.lines.size());
}

void English(benchmark::State& state) {
    LayoutThousandCharacters(state, Repeat("The quick brown fox jumps over the lazy dog. ", 45));
}
void Russian(benchmark::State& state) {
    LayoutThousandCharacters(state, Repeat("Съешь же ещё этих мягких французских булок. ", 44));
}
void RichText(benchmark::State& state) {
    LayoutThousandCharacters(state, Repeat("Hi <color=#ff8800>there</color>, <b>friend</b>! ", 17));
}

// Every iteration's words are new: each ends in letters spelling the iteration number.
void EnglishNewWords(benchmark::State& state) {
    FontLibrary library;
    FontChain fonts(library);
    GlyphAtlas atlas;
    TextSettings settings;
    settings.fontSize = 28;
    settings.rect = Engine::Rect(0, 0, 500, 2000);
    std::string text;
    auto fill = [&text](long iteration) {
        text.clear();
        for (int word = 0; text.size() < 1000; ++word) {
            text += "word";
            for (long n = iteration * 200 + word; n > 0; n /= 26) text += static_cast<char>('a' + n % 26);
            text += ' ';
        }
    };
    fill(0);
    settings.text = text;
    LayoutText(settings, fonts, atlas);
    long iteration = 1;
    for (auto _ : state) {
        state.PauseTiming();
        fill(iteration++);
        settings.text = text;
        state.ResumeTiming();
        TextLayout layout = LayoutText(settings, fonts, atlas);
        benchmark::DoNotOptimize(layout.quads.data());
    }
}

}  // namespace

BENCHMARK(EnglishNewWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(English)->Unit(benchmark::kMicrosecond);
BENCHMARK(Russian)->Unit(benchmark::kMicrosecond);
BENCHMARK(RichText)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
