/*
 * Fetches a remote config once and serves values from it, with the defaults behind it. Bootstrap
 * has the client initialise, fetch and activate in that order, then raises _isReady, which ends
 * InitializationAwaiter and unlocks GetValue. A failed step is logged and readiness still follows,
 * as it does without a client, so callers then get the defaults.
 */
#include "foundation/services/remote_config/remote_config_service.h"

#include <exception>
#include <utility>

#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"

namespace Services::RemoteConfig {

RemoteConfigService::RemoteConfigService(std::shared_ptr<Configs::RemoteConfigDefaults> defaults,
                                         std::shared_ptr<QuilloSdk::Varrel::IVarrelClient> client)
    : _defaults(std::move(defaults)), _client(std::move(client)) {
    if (!_defaults) throw System::ArgumentNullException("RemoteConfigService needs the RemoteConfigDefaults");
}

Async::Task<> RemoteConfigService::InitializationAwaiter() {
    // The lambda captures the flag's pointer instead of this, so the check does not touch the
    // service.
    return Async::WaitUntil([ready = _isReady] { return *ready; });
}

Async::Task<> RemoteConfigService::Bootstrap() {
    // The first call starts the run; later calls get the same task, so the fetch is not repeated.
    if (!_bootstrap) _bootstrap = RunBootstrap();
    return *_bootstrap;
}

Async::Task<> RemoteConfigService::RunBootstrap() {
    auto self = shared_from_this();
    if (_client) {
        try {
            _client->Initialize();
            co_await _client->FetchConfig(kFetchCacheDuration);
            _activeConfig = co_await _client->Activate();
        } catch (...) {
            Engine::Debug::LogError(Engine::Debug::Describe(std::current_exception()));
        }
    }
    *_isReady = true;
}

ParameterVariant RemoteConfigService::GetValue(const std::string& key) {
    if (!*_isReady) throw System::InvalidOperationException(kNotBootstrappedMessage);
    if (_activeConfig && _activeConfig->HasValue(key)) return _activeConfig->GetValue(key);
    try {
        return GetDefaultValue(key);
    } catch (const std::exception&) {
        // Defaults that throw while being read give the integer 0 instead of failing the caller.
        return ParameterVariant(std::int64_t{0});
    }
}

// The default's text: a JSON null (a field without a value, or a key the defaults lack) is no value.
ParameterVariant RemoteConfigService::GetDefaultValue(const std::string& key) const {
    const Json::Value& defaults = _defaults->GetDefaults();
    auto found = defaults.find(key);
    if (found == defaults.end() || found->is_null()) return ParameterVariant();
    return ParameterVariant(ParameterVariant(*found).StringValue());
}

// Looks at the fetched config only: a key known just to the defaults gives false here, although
// GetValue returns its default.
bool RemoteConfigService::HasValue(const std::string& key) {
    return _activeConfig && _activeConfig->HasValue(key);
}

}  // namespace Services::RemoteConfig
