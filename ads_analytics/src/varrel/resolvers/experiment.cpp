/*
 * Turns the experiments of the configuration into objects and applies a chosen variant to the
 * parameters. An Experiment owns its variants, and each variant owns the parameter values it sets.
 * ExperimentsResolver decides which variant counts, using FindVariant for a remembered choice and
 * Apply to put the values in force.
 */
#include "ads_analytics/varrel/resolvers/experiment.h"

#include <algorithm>

#include "ads_analytics/varrel/document_reader.h"

namespace QuilloSdk::Varrel::Resolvers::Experiments {
namespace {

ExperimentStatus ReadStatus(const Json::Value& data) {
    // A missing status becomes a JSON null, which matches none of the names and so ends in the
    // same exception as an unknown one.
    const Json::Value& status = data.contains("status") ? data["status"] : Json::Value();
    if (status == "running") return ExperimentStatus::running;
    if (status == "collecting") return ExperimentStatus::collecting;
    if (status == "skipped") return ExperimentStatus::skipped;
    throw VarrelDocumentException("The experiment status " + Json::Dump(status) + " is none of the three");
}

}  // namespace

ExperimentVariantParameter::ExperimentVariantParameter(const Json::Value& data) {
    Document::RequireObject(data, "parameters[]");
    Key = Document::RequireText(data, "key");
    Value = Document::OptionalValue(data, "value");
    UseDefaultValue = Document::RequireBool(data, "use_default_value");
}

ExperimentVariant::ExperimentVariant(const Json::Value& data) {
    Document::RequireObject(data, "variants[]");
    Id = Document::RequireInt32(data, "id");
    Name = Document::RequireText(data, "name");
    // A percentage of 0 does not mean "never drawn": ChooseVariant gives such variants an equal
    // share of what the others leave.
    Percentage = Document::RequireFloatOrNull(data, "percentage");
    for (const Json::Value& parameter : Document::RequireArray(data, "parameters"))
        Parameters.emplace_back(parameter);
}

// Overrides whatever each named parameter had selected before. Keys the configuration does not
// have are passed over, so a variant cannot add parameters.
void ExperimentVariant::Apply(QuilloSdk::Varrel::Parameters& parameters) const {
    for (const ExperimentVariantParameter& set : Parameters) {
        auto found = std::find_if(parameters.begin(), parameters.end(),
                                  [&](const Parameter& parameter) { return parameter.Key == set.Key; });
        if (found == parameters.end()) continue;
        // With UseDefaultValue set, the variant's own value is ignored and the parameter goes back
        // to its default.
        found->SelectValueVariant(set.UseDefaultValue ? found->DefaultValue : set.Value);
    }
}

Experiment::Experiment(const Json::Value& data) {
    Document::RequireObject(data, "experiments[]");
    Id = Document::RequireInt32(data, "id");
    Name = Document::RequireText(data, "name");
    Description = Document::RequireText(data, "description");
    Status = ReadStatus(data);
    IsNewUsersOnly = Document::RequireBool(data, "new_users_only");
    Percentage = Document::RequireFloat(data, "percentage");
    for (const Json::Value& variant : Document::RequireArray(data, "variants"))
        Variants.emplace_back(variant);
    _conditionsChecker.SetupSegmentsCheckers(Document::RequireArray(data, "segments"));
    _conditionsChecker.SetupPerformedEventCheckers(Document::RequireArray(data, "performed_events"));
}

// The pointer refers into Variants and is valid only while this experiment stays in place. Null
// means the document no longer has a variant with that id.
const ExperimentVariant* Experiment::FindVariant(std::int32_t variantId) const {
    auto found = std::find_if(Variants.begin(), Variants.end(),
                              [&](const ExperimentVariant& variant) { return variant.Id == variantId; });
    return found == Variants.end() ? nullptr : &*found;
}

}  // namespace QuilloSdk::Varrel::Resolvers::Experiments
