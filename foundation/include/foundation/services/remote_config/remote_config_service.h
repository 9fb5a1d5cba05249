#pragma once
// The remote-configuration facade: the configuration and experiments client's activated
// configuration first, the local defaults for every key it does not hold. Without a bound client
// (or when its start fails) every key reads its default.
#include <memory>
#include <optional>
#include <string>

#include "async/task.h"
#include "di/injection.h"
#include "foundation/configs/remote_config_defaults.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/services/remote_config/varrel_client.h"

namespace Services::RemoteConfig {

class RemoteConfigService final : public IRemoteConfigService,
                                  public std::enable_shared_from_this<RemoteConfigService> {
  public:
    using Interfaces = Di::Interfaces<IRemoteConfigService>;
    using Inject = Di::Args<Configs::RemoteConfigDefaults, Di::Optional<QuilloSdk::Varrel::IVarrelClient>>;

    static constexpr int kFetchCacheDuration = 3600;  // seconds
    static constexpr const char* kNotBootstrappedMessage = "You have to bootstrap RemoteConfig first";

    RemoteConfigService(std::shared_ptr<Configs::RemoteConfigDefaults> defaults,
                        std::shared_ptr<QuilloSdk::Varrel::IVarrelClient> client = nullptr);

    Async::Task<> InitializationAwaiter() override;
    // Starts the client, fetches (cached for an hour) and activates its configuration. Never
    // fails: a failure is logged and leaves every key on its default. A second call awaits the
    // first one's work.
    Async::Task<> Bootstrap() override;
    using IRemoteConfigService::GetValue;
    ParameterVariant GetValue(const std::string& key) override;
    bool HasValue(const std::string& key) override;

    bool IsReady() const { return *_isReady; }

  private:
    Async::Task<> RunBootstrap();
    ParameterVariant GetDefaultValue(const std::string& key) const;

    std::shared_ptr<Configs::RemoteConfigDefaults> _defaults;
    std::shared_ptr<QuilloSdk::Varrel::IVarrelClient> _client;
    std::shared_ptr<QuilloSdk::Varrel::VarrelConfig> _activeConfig;
    // Shared with the waits of InitializationAwaiter, which may outlive the service.
    std::shared_ptr<bool> _isReady = std::make_shared<bool>(false);
    std::optional<Async::Task<>> _bootstrap;
};

}  // namespace Services::RemoteConfig
