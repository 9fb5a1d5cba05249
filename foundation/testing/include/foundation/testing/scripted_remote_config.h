#pragma once
// Remote configuration for tests and benchmarks: set values by key, everything else reads as no
// value; ready at once, or on the next frame as the real facade is at the earliest.
#include <map>
#include <string>

#include "async/task.h"
#include "async/waits.h"
#include "foundation/services/remote_config/i_remote_config_service.h"

namespace Services::RemoteConfig::Testing {

class ScriptedRemoteConfig final : public IRemoteConfigService {
  public:
    using IRemoteConfigService::GetValue;

    std::map<std::string, ParameterVariant> values;
    bool readyNextFrame = false;
    int reads = 0;

    Async::Task<> InitializationAwaiter() override {
        return readyNextFrame ? Async::NextFrame() : Async::CompletedTask();
    }
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    ParameterVariant GetValue(const std::string& key) override {
        ++reads;
        auto found = values.find(key);
        return found == values.end() ? ParameterVariant() : found->second;
    }
    bool HasValue(const std::string& key) override { return values.count(key) > 0; }
};

}  // namespace Services::RemoteConfig::Testing
