#pragma once
// A remote configuration with set values, for the time-service tests.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "async/task.h"
#include "foundation/services/remote_config/i_remote_config_service.h"

namespace Services::Ntp::Testing {

class FakeRemoteConfig final : public RemoteConfig::IRemoteConfigService {
  public:
    using RemoteConfig::IRemoteConfigService::GetValue;

    std::map<std::string, RemoteConfig::ParameterVariant> values;
    int reads = 0;

    Async::Task<> InitializationAwaiter() override { return Async::CompletedTask(); }
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    RemoteConfig::ParameterVariant GetValue(const std::string& key) override {
        ++reads;
        auto found = values.find(key);
        return found == values.end() ? RemoteConfig::ParameterVariant() : found->second;
    }
    bool HasValue(const std::string& key) override { return values.count(key) > 0; }
};

}  // namespace Services::Ntp::Testing
