/*
 * Stands in for the remote configuration SDK, so that a test decides what is fetched and can read
 * back what was asked. The client notes each call in one ordered list before it looks at its
 * failure flags, so failed calls are listed too. A successful activation hands out the very config
 * object the test fills, so values added afterwards are still seen.
 */
#pragma once
// A scriptable configuration and experiments client for the remote-configuration tests.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/task.h"
#include "foundation/services/remote_config/varrel_client.h"

namespace Services::RemoteConfig::Testing {

class FakeVarrelConfig final : public QuilloSdk::Varrel::VarrelConfig {
  public:
    std::map<std::string, ParameterVariant> values;

    bool HasValue(const std::string& key) const override { return values.count(key) > 0; }
    ParameterVariant GetValue(const std::string& key) const override {
        auto found = values.find(key);
        // An absent key reads as integer zero, so only HasValue tells it from a stored zero.
        return found == values.end() ? ParameterVariant(std::int64_t{0}) : found->second;
    }
};

class FakeVarrelClient final : public QuilloSdk::Varrel::IVarrelClient {
  public:
    std::shared_ptr<FakeVarrelConfig> config = std::make_shared<FakeVarrelConfig>();
    std::vector<std::string> calls;
    bool failFetch = false;
    bool failActivate = false;

    void Initialize() override { calls.push_back("Initialize"); }
    Async::Task<Json::Value> FetchConfig(int cacheDuration) override {
        calls.push_back("FetchConfig(" + std::to_string(cacheDuration) + ")");
        if (failFetch)
            return Async::FromException<Json::Value>(
                std::make_exception_ptr(std::runtime_error("Config cache is empty")));
        return Async::FromResult(Json::Value::object());
    }
    Async::Task<std::shared_ptr<QuilloSdk::Varrel::VarrelConfig>> Activate() override {
        calls.push_back("Activate");
        // Thrown from the call itself, whereas a failed fetch comes back as a failed task.
        if (failActivate) throw std::runtime_error("two parameters share the key");
        return Async::FromResult(std::shared_ptr<QuilloSdk::Varrel::VarrelConfig>(config));
    }
};

}  // namespace Services::RemoteConfig::Testing
