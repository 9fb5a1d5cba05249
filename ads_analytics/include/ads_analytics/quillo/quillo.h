#pragma once
// The maker's service SDK: started once per process with the SDK's token, it owns the device
// properties and the user properties with event counters that its event-collection and
// remote-configuration clients read, and holds the token they send as a bearer token.
//
// A second Initialize while one runs awaits the running one, so that its caller never goes on
// with an SDK that is not ready; one after it has completed logs "SDK already initialized" and
// keeps the first token. The token is never logged.
#include <memory>
#include <optional>
#include <string>

#include "ads_analytics/quillo/device_props.h"
#include "ads_analytics/quillo/i_quillo.h"
#include "ads_analytics/quillo/storage.h"
#include "ads_analytics/quillo/user_props.h"
#include "di/injection.h"

namespace QuilloSdk::Core {

class Quillo final : public IQuillo, public std::enable_shared_from_this<Quillo> {
  public:
    using Interfaces = Di::Interfaces<IQuillo>;

    Quillo(std::shared_ptr<Engine::IPreferences> preferences, DevicePlatform platform,
           std::string geoEndpoint);

    bool IsInitialized() const override { return _isInitialized; }
    void SetAppsFlyerIdGetter(AppsFlyerIdGetter getter) override;
    Async::Task<> Initialize(std::string token) override;

    const std::string& Token() const { return _token; }
    Core::DeviceProps& DeviceProps() { return *_deviceProps; }
    Core::UserProps& UserProps() { return *_userProps; }
    const std::shared_ptr<Utils::Storage>& Storage() const { return _storage; }

  private:
    Async::Task<> RunInitialize();

    bool _initializationInProgress = false;
    bool _isInitialized = false;
    std::string _token;
    std::shared_ptr<Utils::Storage> _storage;
    std::unique_ptr<Core::DeviceProps> _deviceProps;
    std::unique_ptr<Core::UserProps> _userProps;
    std::optional<Async::Task<>> _initialization;
};

}  // namespace QuilloSdk::Core
