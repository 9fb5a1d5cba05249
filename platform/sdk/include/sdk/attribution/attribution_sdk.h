#pragma once
// The install-attribution SDK: started once with the app's keys, it reports the install's
// attribution to a conversion-data listener and takes the customer user id and the events the
// app lets through. Callbacks run on the main thread. The desktop form
// (desktop_attribution_sdk.h) writes what it is given as JSON lines; tests use
// ScriptedAttributionSdk.
#include <map>
#include <memory>
#include <string>

#include "json/value.h"

namespace Sdk::Attribution {

// The SDK's callbacks; texts as the SDK gives them (conversion data as a JSON object).
class IConversionDataListener {
  public:
    virtual ~IConversionDataListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class IAttributionSdk {
  public:
    virtual ~IAttributionSdk() = default;

    // Keys are settings and never logged. The SDK holds the listener weakly.
    virtual void InitSdk(const std::string& devKey, const std::string& appId,
                         std::weak_ptr<IConversionDataListener> listener) = 0;
    virtual void AnonymizeUser(bool anonymize) = 0;
    virtual void StartSdk() = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
    // The SDK's own device identifier; "" before the SDK has one.
    virtual std::string GetAppsFlyerId() = 0;
};

// The SDK's conversion of a callback text: the members of a JSON object; an empty object for a
// text that is none. Never throws.
Json::Value CallbackStringToDictionary(const std::string& text);

}  // namespace Sdk::Attribution
