/*
 * Writes each SDK call as a line of text, in one list, so a test can check the order across
 * different methods. Conversion data comes when the test calls AnswerConversionData or
 * FailConversionData, which pass it to the listener given to InitSdk.
 */
#include "sdk/attribution/scripted_attribution_sdk.h"

#include <utility>

#include "engine/exceptions.h"

namespace Sdk::Testing {

void ScriptedAttributionSdk::InitSdk(const std::string& devKey, const std::string& appId,
                                     std::weak_ptr<Attribution::IConversionDataListener> listener) {
    calls.push_back("init " + devKey + " " + appId);
    // Held weakly, so the test must keep the listener alive itself. A second InitSdk replaces it.
    _listener = std::move(listener);
}

void ScriptedAttributionSdk::AnonymizeUser(bool anonymize) {
    calls.push_back(anonymize ? "anonymize true" : "anonymize false");
}

void ScriptedAttributionSdk::StartSdk() {
    calls.push_back("start");
}

void ScriptedAttributionSdk::SetCustomerUserId(const std::string& userId) {
    calls.push_back("userId " + userId);
}

void ScriptedAttributionSdk::SendEvent(const std::string& name,
                                       const std::map<std::string, std::string>& values) {
    std::string line = "event " + name;
    // A map is walked in key order, so b=2 and a=1 sent with "x" give "event x a=1 b=2" whatever
    // the order of insertion.
    for (const auto& [key, value] : values) line += " " + key + "=" + value;
    calls.push_back(line);
}

std::shared_ptr<Attribution::IConversionDataListener> ScriptedAttributionSdk::Listener() const {
    auto listener = _listener.lock();
    if (!listener) throw System::InvalidOperationException("ScriptedAttributionSdk: no listener to answer");
    // The returned pointer keeps the listener alive while the caller's call on it runs.
    return listener;
}

void ScriptedAttributionSdk::AnswerConversionData(const std::string& conversionData) {
    Listener()->onConversionDataSuccess(conversionData);
}

void ScriptedAttributionSdk::FailConversionData(const std::string& error) {
    Listener()->onConversionDataFail(error);
}

}  // namespace Sdk::Testing
