#pragma once
// What the experiments resolver remembers of this install between starts.
#include <cstdint>
#include <functional>

namespace QuilloSdk::Varrel::Resolvers::Experiments {

class IExperimentMemory {
  public:
    virtual ~IExperimentMemory() = default;

    // Only in the process run that first started the client on this install.
    virtual bool IsFirstLaunch() const = 0;
    virtual bool IsExperimentSkipped(std::int32_t experimentId) const = 0;
    // 0 when the install is in no variant of the experiment.
    virtual std::int32_t GetSavedVariantId(std::int32_t experimentId) const = 0;
    virtual void SetSkippedExperiment(std::int32_t experimentId, bool isSkipped) = 0;
};

// The two uniform draws, both ends included: the entry draw from 0 to 1 and the variant draw
// from 0 to 100. The defaults use the engine's generator.
struct ExperimentDraws {
    std::function<float()> entry;
    std::function<float()> variant;

    static ExperimentDraws Engine();
};

}  // namespace QuilloSdk::Varrel::Resolvers::Experiments
