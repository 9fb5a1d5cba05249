/*
 * Decides which experiments the user takes part in and applies their variants to the parameters.
 * Experiments are handled in document order: a remembered skip ends the matter, a saved variant is
 * applied again, and otherwise a running experiment that fits may be entered by two random draws.
 * New entries are only returned, and the caller has to save them, while a lost entry draw is
 * written to the memory at once.
 */
#include "ads_analytics/varrel/resolvers/experiments_resolver.h"

#include <algorithm>
#include <set>
#include <string>

#include "ads_analytics/varrel/document_reader.h"
#include "engine/random.h"

namespace QuilloSdk::Varrel::Resolvers::Experiments {

ExperimentDraws ExperimentDraws::Engine() {
    // The scales differ: the entry draw is compared with a percentage divided by 100, the variant
    // draw with a running total of percents.
    return {[] { return ::Engine::Random::Value(); }, [] { return ::Engine::Random::Range(0.0f, 100.0f); }};
}

ExperimentsResolver::ExperimentsResolver(const Json::Value& experimentsData, ExperimentDraws draws)
    : _draws(std::move(draws)) {
    if (!experimentsData.is_array())
        throw VarrelDocumentException("The configuration's experiments are no array");
    _experiments.reserve(experimentsData.size());
    for (const Json::Value& data : experimentsData) _experiments.emplace_back(data);
}

EnteredExperiments ExperimentsResolver::ResolveExperiments(Parameters& parameters,
                                                           const TargetingContext& context,
                                                           IExperimentMemory& memory) const {
    EnteredExperiments entered;
    std::set<std::string, std::less<>> taken;
    // An id the document repeats is decided once: saved and skipped must never meet.
    std::set<std::int32_t> seen;
    for (const Experiment& experiment : _experiments) {
        if (!seen.insert(experiment.Id).second) continue;
        if (memory.IsExperimentSkipped(experiment.Id)) continue;
        const ExperimentVariant* variant = nullptr;
        if (const std::int32_t saved = memory.GetSavedVariantId(experiment.Id); saved != 0) {
            // A saved variant needs no new targeting or clash check, so it also holds while the
            // experiment is only collecting. It is dropped if the status is skipped or the variant
            // has left the document.
            if (experiment.Status != ExperimentStatus::skipped) variant = experiment.FindVariant(saved);
        } else if (experiment.Status == ExperimentStatus::running &&
                   (memory.IsFirstLaunch() || !experiment.IsNewUsersOnly) && experiment.IsFit(context)) {
            const ExperimentVariant* drawn = ChooseVariant(experiment);
            // A variant id of 0 cannot be saved (0 is "none"): such a variant is never entered.
            const bool clashes =
                !drawn || drawn->Id == 0 ||
                std::any_of(drawn->Parameters.begin(), drawn->Parameters.end(),
                            [&](const ExperimentVariantParameter& set) { return taken.contains(set.Key); });
            // A clash with keys taken by earlier experiments is not remembered, so the experiment
            // gets another chance at the next activation.
            if (!clashes) {
                // A percentage of 25 admits draws below 0.25; a draw of exactly 0.25 is turned
                // away, and the skip is remembered for later calls.
                if (_draws.entry() < experiment.Percentage / 100.0f) {
                    entered.emplace_back(experiment.Id, drawn->Id);
                    variant = drawn;
                } else {
                    memory.SetSkippedExperiment(experiment.Id, true);
                }
            }
        }
        if (!variant) continue;
        for (const ExperimentVariantParameter& set : variant->Parameters) taken.insert(set.Key);
        variant->Apply(parameters);
    }
    return entered;
}

// Picks a variant by cumulative percentages. With 50, 0 and 0 the two open variants share the
// rest, 25 each, so the bounds are 50, 75 and 100, and a draw of 60 picks the second.
const ExperimentVariant* ExperimentsResolver::ChooseVariant(const Experiment& experiment) const {
    if (experiment.Variants.empty()) return nullptr;
    float sum = 0.0f;
    int free = 0;
    for (const ExperimentVariant& variant : experiment.Variants) {
        if (variant.Percentage != 0.0f) {
            sum += variant.Percentage;
        } else {
            ++free;
        }
    }
    const float share = free >= 1 ? (100.0f - sum) / static_cast<float>(free) : 0.0f;
    const float r = _draws.variant();
    float total = 0.0f;
    for (const ExperimentVariant& variant : experiment.Variants) {
        total += variant.Percentage != 0.0f ? variant.Percentage : share;
        if (r <= total) return &variant;
    }
    // Reached when the percentages add up to less than the draw, by rounding or by design: with 30
    // and 30 a draw of 80 gets the last variant.
    return &experiment.Variants.back();
}

}  // namespace QuilloSdk::Varrel::Resolvers::Experiments
