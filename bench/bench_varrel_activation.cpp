// Activating a remote configuration of 500 parameters, 50 targeting conditions (each naming ten
// parameters, with two segments and a performed-event check) and 10 experiments of three
// variants, from the cached text as the client does at start-up: parse, resolve conditions, enter
// or restore experiments, index by key. Goal: within 5 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>

#include "ads_analytics/varrel/activation.h"
#include "json/value.h"

namespace {

using namespace QuilloSdk::Varrel;

// Times one activation of a generated configuration, from JSON text to the finished result.
// Document builds the text once, before the timed loop, and each iteration parses it again and
// activates it against the same context, memory and draws. Because the memory discards writes and
// the draws are constants, no iteration changes the input of the next. The sizes and the key
// numbering are tied together, so that conditions and experiment variants name parameters that
// exist.
constexpr int kParameters = 500;
constexpr int kConditions = 50;
constexpr int kExperiments = 10;

std::string Key(int index) {
    return "parameter" + std::to_string(index);
}

// The version asked for cycles from 1.0 to 1.6, so the conditions differ: against the context's
// 1.4.2, indexes with remainder 5 or 6 ask for a higher version. The country list holds the
// context's GB.
Json::Value Segments(int index) {
    return {{{"id", 1},
             {"type", "version"},
             {"value", {"1." + std::to_string(index % 7)}},
             {"option", "app_version"},
             {"condition", ">="}},
            {{"id", 2},
             {"type", "string"},
             {"value", {"GB", "FR", "us"}},
             {"option", "geo_country"},
             {"condition", "="}}};
}

std::string Document() {
    Json::Value parameters = Json::Value::array();
    for (int i = 0; i < kParameters; ++i) {
        Json::Value conditions = Json::Value::array();
        // With 50 conditions the bound is 500, so every parameter gets one condition. Condition 7
        // is named by parameters 7, 57, 107 and so on up to 457, ten in all.
        if (i < kConditions * 10) conditions.push_back({{"condition_id", i % kConditions}, {"value", i * 2}});
        parameters.push_back({{"id", i},
                              {"key", Key(i)},
                              {"value", i},
                              {"description", "a parameter"},
                              {"conditions", conditions}});
    }
    Json::Value conditions = Json::Value::array();
    // Priorities repeat every five conditions, so ten share each value. The event counts run from
    // 0 to 3 and never exceed the context's game_start counter of 3.
    for (int i = 0; i < kConditions; ++i)
        conditions.push_back(
            {{"id", i},
             {"name", "condition"},
             {"priority", i % 5},
             {"segments", Segments(i)},
             {"performed_events",
              {{{"id", 1}, {"name", "game_start"}, {"count", i % 4}, {"condition", ">="}}}}});
    Json::Value experiments = Json::Value::array();
    // Experiments take keys 40 apart, so no two touch the same parameter. The last one (i = 9)
    // uses 361 to 363 and 371 to 373, still below kParameters; raising kExperiments past 12 would
    // name missing keys.
    for (int i = 0; i < kExperiments; ++i) {
        Json::Value variants = Json::Value::array();
        // Only the first variant carries a percentage; the others hold a JSON null. Each variant
        // sets one parameter to its own value and leaves another, ten keys further on, at its
        // default.
        for (int v = 1; v <= 3; ++v)
            variants.push_back({{"id", v},
                                {"name", "variant"},
                                {"percentage", v == 1 ? Json::Value(20) : Json::Value()},
                                {"parameters",
                                 {{{"key", Key(i * 40 + v)}, {"value", v}, {"use_default_value", false}},
                                  {{"key", Key(i * 40 + v + 10)}, {"use_default_value", true}}}}});
        experiments.push_back({{"id", i + 1},
                               {"name", "experiment"},
                               {"description", ""},
                               {"status", "running"},
                               {"new_users_only", false},
                               {"percentage", 100},
                               {"variants", variants},
                               {"segments", Segments(i)},
                               {"performed_events", Json::Value::array()}});
    }
    return Json::Dump({{"remote_config", {{"parameters", parameters}, {"conditions", conditions}}},
                       {"experiments", experiments}});
}

// Half the experiments already entered on an earlier start, the others entered now.
class Memory final : public Resolvers::Experiments::IExperimentMemory {
  public:
    bool IsFirstLaunch() const override { return false; }
    bool IsExperimentSkipped(std::int32_t) const override { return false; }
    // Ids run from 1 to 10, so the five even ones return variant 2, which Document gives every
    // experiment, and the odd ones return 0 for nothing saved.
    std::int32_t GetSavedVariantId(std::int32_t id) const override { return id % 2 == 0 ? 2 : 0; }
    // Dropping the write keeps every iteration on the same path.
    void SetSkippedExperiment(std::int32_t, bool) override {}
};

void BM_VarrelActivation(benchmark::State& state) {
    const std::string text = Document();
    TargetingContext context;
    context.properties = {{"app_version", "1.4.2"}, {"device_type", "phone"}, {"os", "android"},
                          {"geo_country", "GB"},    {"geo_city", "London"},   {"idfq", "install"}};
    context.eventCounters = {{"game_start", 3}, {"session_first", 1}};
    Memory memory;
    // Fixed draws instead of random ones make the variant choice repeatable between iterations and
    // runs.
    const Resolvers::Experiments::ExperimentDraws draws{[] { return 0.5f; }, [] { return 50.0f; }};
    for (auto _ : state) {
        // Parsing stays inside the timed loop because the client also starts from text.
        Activation activation = ActivateDocument(Json::Parse(text), context, memory, draws);
        benchmark::DoNotOptimize(activation.config);
    }
    state.counters["document_kb"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_VarrelActivation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
