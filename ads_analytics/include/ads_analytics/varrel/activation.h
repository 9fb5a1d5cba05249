#pragma once
// One activation of a configuration document, apart from storage and network: the parameters,
// then the conditions' values, then the variants of the experiments the install is in.
#include <memory>

#include "ads_analytics/varrel/resolvers/experiment_memory.h"
#include "ads_analytics/varrel/resolvers/experiments_resolver.h"
#include "ads_analytics/varrel/targeting_context.h"
#include "ads_analytics/varrel/varrel_config.h"
#include "json/value.h"

namespace QuilloSdk::Varrel {

struct Activation {
    std::shared_ptr<ParametersConfig> config;
    // Entered in this activation, for the caller to save and report.
    Resolvers::Experiments::EnteredExperiments entered;
};

// Throws VarrelDocumentException for a document that breaks the presence rules.
Activation ActivateDocument(const Json::Value& document, const TargetingContext& context,
                            Resolvers::Experiments::IExperimentMemory& memory,
                            const Resolvers::Experiments::ExperimentDraws& draws);

}  // namespace QuilloSdk::Varrel
