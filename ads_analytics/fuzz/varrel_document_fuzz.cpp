// Activates outside text as a configuration document: it may only be refused with
// Json::JsonException or VarrelDocumentException; an accepted one resolves without throwing, every
// view of every parameter answers, and experiments entered name variants of the document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "ads_analytics/varrel/activation.h"
#include "ads_analytics/varrel/document_reader.h"
#include "json/exceptions.h"
#include "json/value.h"

namespace {

using namespace QuilloSdk::Varrel;

// Experiment memory held in process, made anew for each input, so a result depends on the input
// bytes alone and a crash can be replayed.
class Memory final : public Resolvers::Experiments::IExperimentMemory {
  public:
    bool IsFirstLaunch() const override { return true; }
    bool IsExperimentSkipped(std::int32_t id) const override { return skipped.count(id) > 0; }
    // Ids divisible by three have a saved variant equal to the id, the rest have 0: 6 gives 6, 7
    // gives 0. One document can so reach both cases.
    std::int32_t GetSavedVariantId(std::int32_t id) const override { return id % 3 == 0 ? id : 0; }
    // The presence of the id is what marks it skipped; the flag is not read.
    void SetSkippedExperiment(std::int32_t id, bool) override { skipped[id] = true; }
    std::map<std::int32_t, bool> skipped;
};

TargetingContext Device() {
    TargetingContext context;
    // Mixes text, null and a number, so that conditions meet values of differing types.
    context.properties = {{"app_version", "1.4.2"}, {"device_type", "phone"}, {"os", "android"},
                          {"geo_country", "GB"},    {"geo_city", nullptr},    {"level", 12}};
    context.eventCounters = {{"game_start", 3}};
    return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Json::Value document;
    try {
        document = Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Json::JsonException&) {
        return 0;
    }
    Memory memory;
    float draw = 0.25f;
    // The first draw steps through about 0.55, 0.1, 0.4, 0.7, then 0.1 again, staying within 0 to
    // 1. The second scales the current value by 100 without advancing it, giving 25 before any
    // first draw.
    const Resolvers::Experiments::ExperimentDraws draws{
        [&draw] { return draw = draw > 0.5f ? 0.1f : draw + 0.3f; }, [&draw] { return draw * 100.0f; }};
    Activation activation;
    try {
        // Any other exception type leaves the function uncaught, which the fuzzer reports as a
        // crash.
        activation = ActivateDocument(document, Device(), memory, draws);
    } catch (const VarrelDocumentException&) {
        return 0;
    }
    for (const auto& [experimentId, variantId] : activation.entered)
        if (variantId == 0 || memory.IsExperimentSkipped(experimentId)) std::abort();
    for (const auto& parameter : document["remote_config"]["parameters"]) {
        // A key that is not text is looked up as the empty name.
        const ParameterVariant value = activation.config->GetValue(
            parameter["key"].is_string() ? parameter["key"].get<std::string>() : "");
        (void)value.StringValue();
        (void)value.BoolValue();
        (void)value.LongValue();
        (void)value.DoubleValue();
    }
    return 0;
}
