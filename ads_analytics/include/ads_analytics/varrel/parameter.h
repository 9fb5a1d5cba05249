#pragma once
// One remote parameter of the configuration document and the value chosen for it so far.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/services/remote_config/parameter_variant.h"
#include "json/value.h"

namespace QuilloSdk::Varrel {

using ParameterVariant = Services::RemoteConfig::ParameterVariant;

struct ParameterValueByCondition {
    std::optional<Json::Value> Value;
    std::int32_t ConditionId = 0;
};

class Parameter {
  public:
    // A parameter object of "remote_config"/"parameters"; throws VarrelDocumentException when it
    // breaks the presence rules or names one condition twice.
    explicit Parameter(const Json::Value& data);

    std::int32_t Id = 0;
    std::string Key;
    std::optional<Json::Value> DefaultValue;
    std::string Description;
    std::map<std::int32_t, ParameterValueByCondition> ValuesByConditions;

    const ParameterVariant& SelectedVariant() const { return _selectedVariant; }
    // None selects no value: every view then gives its empty result.
    void SelectValueVariant(const std::optional<Json::Value>& value);

  private:
    ParameterVariant _selectedVariant;
};

using Parameters = std::vector<Parameter>;

}  // namespace QuilloSdk::Varrel
