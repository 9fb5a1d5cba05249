/*
 * Holds the parameters by key for lookup once their values are selected, and rejects a
 * configuration in which two share a key.
 */
#include "ads_analytics/varrel/varrel_config.h"

#include <utility>

#include "ads_analytics/varrel/document_reader.h"

namespace QuilloSdk::Varrel {

ParametersConfig::ParametersConfig(Parameters parameters) {
    for (Parameter& parameter : parameters) {
        // try_emplace leaves its argument unmoved when the key exists, so the message below can
        // still read parameter.Key.
        if (!_parametersMap.try_emplace(parameter.Key, std::move(parameter)).second)
            throw VarrelDocumentException("Two configuration parameters share the key \"" + parameter.Key +
                                          "\"");
    }
}

bool ParametersConfig::HasValue(const std::string& key) const {
    return _parametersMap.find(key) != _parametersMap.end();
}

ParameterVariant ParametersConfig::GetValue(const std::string& key) const {
    const auto found = _parametersMap.find(key);
    // An unknown key yields integer 0; HasValue tells that apart from a real 0.
    return found == _parametersMap.end() ? ParameterVariant(std::int64_t{0})
                                         : found->second.SelectedVariant();
}

}  // namespace QuilloSdk::Varrel
