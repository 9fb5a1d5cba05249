#pragma once
// The event-collection service's two calls: POST "/collector/event" and
// "/collector/user-property", each a JSON document with the device's identification members,
// with "Authorization: Bearer <SDK token>", 10 s time-out, replies capped at 1 MB. A call that
// does not succeed throws Core::WebRequestException (or the reply's parse error).
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/quillo/json_web_request_wrapper.h"
#include "ads_analytics/quillo/quillo.h"
#include "ads_analytics/trovix/trovix_data.h"

namespace QuilloSdk::Trovix {

class TrovixApi {
  public:
    static constexpr const char* kEventsPath = "/collector/event";
    static constexpr const char* kUserPropsPath = "/collector/user-property";
    static constexpr int kTimeoutSeconds = 10;

    TrovixApi(std::shared_ptr<Core::Quillo> quillo, std::string apiBaseUrl);

    // The reply, an object (empty for an empty body), which callers may ignore.
    Async::Task<Json::Value> TryCollectEvents(const std::vector<EventData>& events);
    Async::Task<Json::Value> TryCollectUserProps(const std::vector<UserPropData>& userProps);

    // "platform", "idfa", "idfv", "idfq", "appsflyer_uid".
    Json::Value GetDefaultArgs();
    Json::Value EventsDocument(const std::vector<EventData>& events);
    Json::Value UserPropsDocument(const std::vector<UserPropData>& userProps);

  private:
    std::shared_ptr<Core::Quillo> _quillo;
    Core::JsonWebRequestWrapper _wrapper;
};

}  // namespace QuilloSdk::Trovix
