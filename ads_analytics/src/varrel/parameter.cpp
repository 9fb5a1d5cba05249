/*
 * Builds one configuration parameter from its JSON object and keeps the value in force for it. The
 * constructor selects the default, and the condition and experiment resolvers later replace that
 * choice through SelectValueVariant.
 */
#include "ads_analytics/varrel/parameter.h"

#include "ads_analytics/varrel/document_reader.h"

namespace QuilloSdk::Varrel {

Parameter::Parameter(const Json::Value& data) {
    Document::RequireObject(data, "parameters[]");
    Id = Document::RequireInt32(data, "id");
    Key = Document::RequireText(data, "key");
    DefaultValue = Document::OptionalValue(data, "value");
    Description = Document::RequireText(data, "description");
    for (const Json::Value& entry : Document::RequireArray(data, "conditions")) {
        Document::RequireObject(entry, "conditions[]");
        ParameterValueByCondition byCondition{Document::OptionalValue(entry, "value"),
                                              Document::RequireInt32(entry, "condition_id")};
        // The id is copied out first because the arguments of emplace have no fixed evaluation
        // order, and the second one moves the entry.
        const std::int32_t conditionId = byCondition.ConditionId;
        if (!ValuesByConditions.emplace(conditionId, std::move(byCondition)).second)
            throw VarrelDocumentException("The parameter \"" + Key + "\" names the condition " +
                                          std::to_string(conditionId) + " twice");
    }
    SelectValueVariant(DefaultValue);
}

void Parameter::SelectValueVariant(const std::optional<Json::Value>& value) {
    // An absent value selects a default-constructed variant, so an earlier selection never
    // lingers.
    _selectedVariant = value ? ParameterVariant(*value) : ParameterVariant();
}

}  // namespace QuilloSdk::Varrel
