#pragma once
// What the remote-configuration facade needs of the service SDK's configuration and experiments
// client. The client itself belongs to the ads, analytics and SDK layer; the facade reads it
// when one is bound and serves its local defaults otherwise.
#include <memory>
#include <string>

#include "async/task.h"
#include "foundation/services/remote_config/parameter_variant.h"
#include "json/value.h"

namespace QuilloSdk::Varrel {

// The activated configuration: every parameter with the variant chosen for this install,
// experiments included.
class VarrelConfig {
  public:
    virtual ~VarrelConfig() = default;
    virtual bool HasValue(const std::string& key) const = 0;
    // The parameter's selected variant; for a key it does not hold, a variant holding the integer 0.
    virtual Services::RemoteConfig::ParameterVariant GetValue(const std::string& key) const = 0;
};

class IVarrelClient {
  public:
    virtual ~IVarrelClient() = default;

    // Starts the client detached (it needs the SDK initialised) and returns at once.
    virtual void Initialize() = 0;
    // The configuration document: the cached one when the last fetch is at most `cacheDuration`
    // whole seconds old, otherwise a fresh one (the cache again when the request fails).
    virtual Async::Task<Json::Value> FetchConfig(int cacheDuration) = 0;
    // Resolves the conditions and experiments of the fetched document into a configuration.
    virtual Async::Task<std::shared_ptr<VarrelConfig>> Activate() = 0;
};

}  // namespace QuilloSdk::Varrel
