/*
 * Turns a configuration document into a set of parameters resolved for one targeting context,
 * together with the experiments entered. A missing or wrongly typed section throws before the
 * experiment memory is handed to a resolver.
 */
#include "ads_analytics/varrel/activation.h"

#include <utility>

#include "ads_analytics/varrel/document_reader.h"
#include "ads_analytics/varrel/resolvers/conditions_resolver.h"

namespace QuilloSdk::Varrel {

Activation ActivateDocument(const Json::Value& document, const TargetingContext& context,
                            Resolvers::Experiments::IExperimentMemory& memory,
                            const Resolvers::Experiments::ExperimentDraws& draws) {
    Document::RequireObject(document, "the configuration document");
    const Json::Value& remote = Document::RequireObjectMember(document, "remote_config");
    const Json::Value& parametersData = Document::RequireArray(remote, "parameters");
    Parameters parameters;
    parameters.reserve(parametersData.size());
    for (const Json::Value& data : parametersData) parameters.emplace_back(data);
    const Resolvers::Conditions::ConditionsResolver conditions(Document::RequireArray(remote, "conditions"));
    const Resolvers::Experiments::ExperimentsResolver experiments(
        Document::RequireArray(document, "experiments"), draws);
    // The order matters: experiments work on the same parameter list after the conditions have
    // been resolved on it.
    conditions.ResolveConditions(parameters, context);
    auto entered = experiments.ResolveExperiments(parameters, context, memory);
    // The list is moved into the shared config last, once both resolvers are done with it.
    return {std::make_shared<ParametersConfig>(std::move(parameters)), std::move(entered)};
}

}  // namespace QuilloSdk::Varrel
