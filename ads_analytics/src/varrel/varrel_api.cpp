/*
 * Talks to the configuration service: one GET for the configuration and one POST for the chosen
 * experiment variants, both with the address and token given at construction.
 */
#include "ads_analytics/varrel/varrel_api.h"

#include <utility>

#include "ads_analytics/quillo/device_props.h"

namespace QuilloSdk::Varrel {

VarrelApi::VarrelApi(const std::string& serviceUrl, const std::string& token,
                     std::chrono::milliseconds configTimeout) {
    _requests.SetBaseUrl(serviceUrl + kApiPath)
        .AddHeader("Authorization", "Bearer " + token)
        .SetGetTimeout(configTimeout);
}

Async::Task<Json::Value> VarrelApi::FetchConfig() const {
    return _requests.Get("/config");
}

// The map is taken by value so that the coroutine owns it across suspension. An entry 7 to 2 is
// sent as experiment_id 7 with variant_id 2.
Async::Task<> VarrelApi::PushSelectedVariants(VarrelStorage::VariantMap selectedVariants,
                                              Core::DeviceProps& deviceProps) const {
    Json::Value body = GetDefaultArgs(deviceProps);
    Json::Value variants = Json::Value::array();
    for (const auto& [experimentId, variantId] : selectedVariants)
        variants.push_back({{"experiment_id", experimentId}, {"variant_id", variantId}});
    body["variants"] = std::move(variants);
    co_await _requests.Post("/experiment-variant", std::move(body), kReportTimeoutSeconds);
}

Json::Value VarrelApi::GetDefaultArgs(Core::DeviceProps& deviceProps) {
    const std::string& idfa = deviceProps.GetIDFA();
    // An empty IDFA is sent as JSON null, not as an empty string.
    return {{"idfa", idfa.empty() ? Json::Value() : Json::Value(idfa)},
            {"idfv", deviceProps.GetIDFV()},
            {"idfq", deviceProps.GetIDFQ()}};
}

}  // namespace QuilloSdk::Varrel
