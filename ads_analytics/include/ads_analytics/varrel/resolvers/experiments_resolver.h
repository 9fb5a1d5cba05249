#pragma once
// Puts the install into experiments and applies their variants over the conditions' values. An
// install keeps a saved variant at every start; one that loses an entry draw is skipped for good.
#include <cstdint>
#include <utility>
#include <vector>

#include "ads_analytics/varrel/parameter.h"
#include "ads_analytics/varrel/resolvers/experiment.h"
#include "ads_analytics/varrel/resolvers/experiment_memory.h"
#include "ads_analytics/varrel/targeting_context.h"
#include "json/value.h"

namespace QuilloSdk::Varrel::Resolvers::Experiments {

// Experiment id to variant id, in document order.
using EnteredExperiments = std::vector<std::pair<std::int32_t, std::int32_t>>;

class ExperimentsResolver {
  public:
    // The document's "experiments" array.
    ExperimentsResolver(const Json::Value& experimentsData,
                        ExperimentDraws draws = ExperimentDraws::Engine());

    // Returns the experiments entered in this call; the caller saves them.
    EnteredExperiments ResolveExperiments(Parameters& parameters, const TargetingContext& context,
                                          IExperimentMemory& memory) const;
    // The variant the variant draw lands on; none for an experiment without variants.
    const ExperimentVariant* ChooseVariant(const Experiment& experiment) const;

  private:
    std::vector<Experiment> _experiments;
    ExperimentDraws _draws;
};

}  // namespace QuilloSdk::Varrel::Resolvers::Experiments
