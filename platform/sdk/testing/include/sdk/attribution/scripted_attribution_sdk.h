#pragma once
// The attribution SDK for tests: records every call as one line and answers the listener only
// when the test says so.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/attribution/attribution_sdk.h"

namespace Sdk::Testing {

class ScriptedAttributionSdk final : public Attribution::IAttributionSdk {
  public:
    void InitSdk(const std::string& devKey, const std::string& appId,
                 std::weak_ptr<Attribution::IConversionDataListener> listener) override;
    void AnonymizeUser(bool anonymize) override;
    void StartSdk() override;
    void SetCustomerUserId(const std::string& userId) override;
    // "event <name> k=v ..." in the values' key order.
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
    std::string GetAppsFlyerId() override { return deviceId; }

    // The listener of the last InitSdk; throws System::InvalidOperationException when it is gone.
    void AnswerConversionData(const std::string& conversionData);
    void FailConversionData(const std::string& error);

    std::vector<std::string> calls;
    std::string deviceId;

  private:
    std::shared_ptr<Attribution::IConversionDataListener> Listener() const;

    std::weak_ptr<Attribution::IConversionDataListener> _listener;
};

}  // namespace Sdk::Testing
