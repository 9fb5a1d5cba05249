/*
 * Ties storage, device properties and user properties together and runs their start-up once.
 * Callers that arrive during start-up share the running task, and later ones get a completed task.
 */
#include "ads_analytics/quillo/quillo.h"

#include <utility>

#include "engine/log.h"

namespace QuilloSdk::Core {

Quillo::Quillo(std::shared_ptr<Engine::IPreferences> preferences, DevicePlatform platform,
               std::string geoEndpoint)
    : _storage(std::make_shared<Utils::Storage>(std::move(preferences))),
      _deviceProps(
          std::make_unique<Core::DeviceProps>(std::move(platform), *_storage, std::move(geoEndpoint))),
      _userProps(std::make_unique<Core::UserProps>(_storage)) {}

void Quillo::SetAppsFlyerIdGetter(AppsFlyerIdGetter getter) {
    _deviceProps->SetAppsFlyerIdGetter(std::move(getter));
}

Async::Task<> Quillo::Initialize(std::string token) {
    if (_isInitialized) {
        Engine::Debug::LogWarning("SDK already initialized");
        return Async::CompletedTask();
    }
    if (_initializationInProgress) {
        Engine::Debug::LogWarning("Initialization already in progress");
        return *_initialization;
    }
    // Set before RunInitialize, which clears it at the end; setting it afterwards could undo that.
    // Only the call that starts the run stores its token.
    _initializationInProgress = true;
    _token = std::move(token);
    _initialization = RunInitialize();
    return *_initialization;
}

Async::Task<> Quillo::RunInitialize() {
    // Holds the object across the wait for the geo lookup.
    auto self = shared_from_this();
    _userProps->Initialize();
    co_await _deviceProps->Initialize();
    _initializationInProgress = false;
    _isInitialized = true;
}

}  // namespace QuilloSdk::Core
