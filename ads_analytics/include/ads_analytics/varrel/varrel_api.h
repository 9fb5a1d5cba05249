#pragma once
// The configuration service's two calls: GET "/config" and POST "/experiment-variant", each with
// the SDK token as a bearer token, bounded in real time with capped replies.
#include <chrono>
#include <memory>
#include <string>

#include "ads_analytics/quillo/json_web_request_wrapper.h"
#include "ads_analytics/varrel/varrel_storage.h"
#include "async/task.h"
#include "json/value.h"

namespace QuilloSdk::Core {
class DeviceProps;
}

namespace QuilloSdk::Varrel {

class VarrelApi {
  public:
    static constexpr const char* kApiPath = "/api/v1.0";
    static constexpr int kReportTimeoutSeconds = 10;
    static constexpr std::chrono::milliseconds kDefaultConfigTimeout{10'000};

    // `serviceUrl`: scheme and host of the configuration service.
    VarrelApi(const std::string& serviceUrl, const std::string& token,
              std::chrono::milliseconds configTimeout = kDefaultConfigTimeout);

    Async::Task<Json::Value> FetchConfig() const;
    Async::Task<> PushSelectedVariants(VarrelStorage::VariantMap selectedVariants,
                                       Core::DeviceProps& deviceProps) const;
    // {"idfa", "idfv", "idfq"} of the device; "idfa" null when there is none.
    static Json::Value GetDefaultArgs(Core::DeviceProps& deviceProps);

  private:
    Core::JsonWebRequestWrapper _requests;
};

}  // namespace QuilloSdk::Varrel
