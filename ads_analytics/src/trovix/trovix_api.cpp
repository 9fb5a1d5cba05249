/*
 * Builds the JSON documents for queued events and user properties and posts them to the collecting
 * service. Both kinds start from GetDefaultArgs, which identifies the device, and then add their
 * own list or object. The calls hand back the task of _wrapper.Post.
 */
#include "ads_analytics/trovix/trovix_api.h"

#include <utility>

namespace QuilloSdk::Trovix {

TrovixApi::TrovixApi(std::shared_ptr<Core::Quillo> quillo, std::string apiBaseUrl)
    : _quillo(std::move(quillo)) {
    // The token is read once, here, and goes into the header as it is at that moment, so _quillo
    // must already have its token.
    _wrapper.SetBaseUrl(std::move(apiBaseUrl)).AddHeader("Authorization", "Bearer " + _quillo->Token());
}

Json::Value TrovixApi::GetDefaultArgs() {
    Core::DeviceProps& props = _quillo->DeviceProps();
    Json::Value args = Json::Value::object();
    args["platform"] = props.GetOS();
    args["idfa"] = props.GetIDFA();
    args["idfv"] = props.GetIDFV();
    args["idfq"] = props.GetIDFQ();
    args["appsflyer_uid"] = props.GetAFID();
    return args;
}

Json::Value TrovixApi::EventsDocument(const std::vector<EventData>& events) {
    Core::DeviceProps& props = _quillo->DeviceProps();
    Json::Value document = GetDefaultArgs();
    document["app_version"] = props.GetAppVersion();
    document["os_version"] = props.GetOSVersion();
    Json::Value& list = document["events"] = Json::Value::array();
    // Events keep the order of the batch, and one without parameters is sent with a null
    // event_params.
    for (const auto& event : events)
        list.push_back(Json::Value{
            {"event_name", event.Name}, {"event_params", event.Params}, {"event_time_ms", event.Timestamp}});
    return document;
}

Json::Value TrovixApi::UserPropsDocument(const std::vector<UserPropData>& userProps) {
    Core::DeviceProps& props = _quillo->DeviceProps();
    auto optional = [](const std::optional<std::string>& value) {
        return value ? Json::Value(*value) : Json::Value();
    };
    Json::Value document = GetDefaultArgs();
    Json::Value& properties = document["user_properties"] = Json::Value::object();
    // A name queued twice keeps its first place and its last value.
    for (const auto& prop : userProps) properties[prop.Name] = prop.Value;
    // Written after the queued properties, so these values win when a queued property has the same
    // name.
    properties["__app_version__"] = props.GetAppVersion();
    properties["__device_type__"] = props.GetDeviceType();
    properties["__device_vendor__"] = props.GetDeviceVendor();
    properties["__device_country__"] = props.GetDeviceCountryCode();
    properties["__device_locale__"] = props.GetDeviceLocaleCode();
    properties["__os_version__"] = props.GetOSVersion();
    // An unknown city or country is sent as null rather than left out.
    properties["__geo_city__"] = optional(props.GetCity());
    properties["__geo_country__"] = optional(props.GetCountry());
    return document;
}

Async::Task<Json::Value> TrovixApi::TryCollectEvents(const std::vector<EventData>& events) {
    // The document, with its own copies of the items, is built before Post is called, so the task
    // does not depend on the caller's vector.
    return _wrapper.Post(kEventsPath, EventsDocument(events), kTimeoutSeconds);
}

Async::Task<Json::Value> TrovixApi::TryCollectUserProps(const std::vector<UserPropData>& userProps) {
    return _wrapper.Post(kUserPropsPath, UserPropsDocument(userProps), kTimeoutSeconds);
}

}  // namespace QuilloSdk::Trovix
