#pragma once
// The service SDK's remote-configuration and experiments client. The service answers every
// device with one document of parameters, targeting conditions and experiments; the client
// decides on the device which value each parameter takes for this device and user.
//
// Initialize once the SDK is initialised, then FetchConfig (the cache while it is fresh), then
// Activate. Experiments entered in an activation are saved first and reported afterwards; a
// failed report is sent again with back-off during the run and at the next activation.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "ads_analytics/quillo/quillo.h"
#include "ads_analytics/varrel/resolvers/experiment_memory.h"
#include "ads_analytics/varrel/targeting_context.h"
#include "ads_analytics/varrel/varrel_api.h"
#include "ads_analytics/varrel/varrel_storage.h"
#include "foundation/services/remote_config/varrel_client.h"

namespace QuilloSdk::Varrel {

class Varrel final : public IVarrelClient, public std::enable_shared_from_this<Varrel> {
  public:
    static constexpr const char* kNotInitializedMessage = "Varrel require QuilloSdk initialization";
    static constexpr std::chrono::seconds kFirstReportRetry{15};
    static constexpr std::chrono::seconds kLastReportRetry{600};

    // `serviceUrl`: scheme and host of the configuration service (the "/api/v1.0" path is added).
    // The configuration GET ends within `configTimeout` of real time, so start-up cannot hang on it.
    Varrel(std::shared_ptr<Core::Quillo> quillo, std::string serviceUrl,
           Resolvers::Experiments::ExperimentDraws draws = Resolvers::Experiments::ExperimentDraws::Engine(),
           std::chrono::milliseconds configTimeout = VarrelApi::kDefaultConfigTimeout);

    void Initialize() override;
    // A fetch time in the future (a clock set back) counts as stale.
    Async::Task<Json::Value> FetchConfig(int cacheDuration) override;
    Async::Task<std::shared_ptr<VarrelConfig>> Activate() override;

    // The merged property map and event counters the targeting sees now.
    static TargetingContext MakeTargetingContext(Core::DeviceProps& deviceProps,
                                                 const Core::UserProps& userProps);

  private:
    void RequireInitialized() const;
    Async::Task<> ReportUnreported();

    std::shared_ptr<Core::Quillo> _quillo;
    std::string _serviceUrl;
    Resolvers::Experiments::ExperimentDraws _draws;
    std::chrono::milliseconds _configTimeout;
    std::unique_ptr<VarrelStorage> _storage;
    std::unique_ptr<VarrelApi> _api;
    std::optional<Async::Task<>> _reporting;
};

}  // namespace QuilloSdk::Varrel
