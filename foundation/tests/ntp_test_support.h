#pragma once
// What the time-service tests share: a remote configuration with set values, and stepping the
// virtual loop until real loopback traffic has settled.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

#include "async/task.h"
#include "engine/testing/virtual_loop.h"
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

// Steps frames until `condition` holds, with a generous real-time safety bound: the peers answer
// in real time however fast the frames go.
inline void RunUntilSettled(Engine::Testing::VirtualLoop& loop, const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    loop.RunUntil(
        [&] {
            if (condition()) return true;
            std::this_thread::yield();
            return std::chrono::steady_clock::now() > deadline;
        },
        std::numeric_limits<int>::max());
    if (!condition()) throw std::runtime_error("The time service did not settle within the safety bound");
}

template <class T>
T AwaitResult(Engine::Testing::VirtualLoop& loop, const Async::Task<T>& task) {
    RunUntilSettled(loop, [&] { return task.IsCompleted(); });
    return task.GetResult();
}

}  // namespace Services::Ntp::Testing
