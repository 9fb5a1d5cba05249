#pragma once
// An A/B test of the configuration service: an audience, an entry share and variants that set
// parameters.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/varrel/conditions/conditions_checker.h"
#include "ads_analytics/varrel/parameter.h"
#include "ads_analytics/varrel/targeting_context.h"
#include "json/value.h"

namespace QuilloSdk::Varrel::Resolvers::Experiments {

enum class ExperimentStatus : std::int32_t { running = 0, collecting = 1, skipped = 2 };

struct ExperimentVariantParameter {
    explicit ExperimentVariantParameter(const Json::Value& data);

    std::string Key;
    std::optional<Json::Value> Value;
    bool UseDefaultValue = false;
};

class ExperimentVariant {
  public:
    explicit ExperimentVariant(const Json::Value& data);

    // Sets each of the variant's values on the first parameter with its key; unknown keys are
    // ignored.
    void Apply(QuilloSdk::Varrel::Parameters& parameters) const;

    std::int32_t Id = 0;
    std::string Name;
    float Percentage = 0.0f;  // 0: no share given
    std::vector<ExperimentVariantParameter> Parameters;
};

class Experiment {
  public:
    // An experiment object; throws VarrelDocumentException when it breaks the presence rules or
    // names a status other than "running", "collecting" and "skipped".
    explicit Experiment(const Json::Value& data);

    bool IsFit(const TargetingContext& context) const { return _conditionsChecker.IsFit(context); }
    const ExperimentVariant* FindVariant(std::int32_t variantId) const;

    std::int32_t Id = 0;
    std::string Name;
    std::string Description;
    ExperimentStatus Status = ExperimentStatus::running;
    bool IsNewUsersOnly = false;
    float Percentage = 0.0f;
    std::vector<ExperimentVariant> Variants;

  private:
    QuilloSdk::Varrel::Conditions::ConditionsChecker _conditionsChecker;
};

}  // namespace QuilloSdk::Varrel::Resolvers::Experiments
