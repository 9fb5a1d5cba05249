/*
 * Reads one condition of the configuration: its id, its name, the priority that ConditionsResolver
 * sorts by, and the segments and performed events that set up its checker.
 */
#include "ads_analytics/varrel/resolvers/condition.h"

#include "ads_analytics/varrel/document_reader.h"

namespace QuilloSdk::Varrel::Resolvers::Conditions {

Condition::Condition(const Json::Value& data) {
    Document::RequireObject(data, "conditions[]");
    Id = Document::RequireInt32(data, "id");
    Name = Document::RequireText(data, "name");
    Priority = Document::RequireInt32(data, "priority");
    _conditionsChecker.SetupSegmentsCheckers(Document::RequireArray(data, "segments"));
    _conditionsChecker.SetupPerformedEventCheckers(Document::RequireArray(data, "performed_events"));
}

}  // namespace QuilloSdk::Varrel::Resolvers::Conditions
