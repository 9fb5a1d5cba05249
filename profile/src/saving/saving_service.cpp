#include "profile/saving/saving_service.h"

#include <exception>
#include <utility>

#include "di/signal_bus.h"
#include "engine/log.h"
#include "engine/storage/preferences.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/utils/persistent/persistent_dictionaries.h"
#include "json/value.h"

namespace Services::SavingService {

using Services::AppState::AppStateChangeSignal;

namespace {
constexpr const char* kPrefix = "savedKeys";
}

SavingService::SavingService(std::shared_ptr<Di::SignalBus> signalBus) : _signalBus(std::move(signalBus)) {
    if (!_signalBus) throw System::ArgumentNullException("SavingService needs the signal bus");
}

SavingService::~SavingService() {
    if (_isBootstrapComplete)
        _signalBus->TryUnsubscribe<AppStateChangeSignal>(this, &SavingService::HandleAppStateChanged);
}

Async::Task<> SavingService::Bootstrap() {
    BootstrapNow();
    return Async::CompletedTask();
}

void SavingService::BootstrapNow() {
    if (_isBootstrapComplete) return;
    _preferences = Engine::Preferences::Instance();
    _persistantJsons = std::make_unique<Utils::Persistent::PersistentStringDictionary>(kPrefix, _preferences);
    _items.clear();
    for (auto& [key, text] : _persistantJsons->ToDictionary()) {
        // The key list always begins with an empty entry of its own; no package lives there.
        if (key.empty()) continue;
        try {
            Json::Parse(text);
            _items[key] = Item{nullptr, std::move(text)};
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning("[Save] The stored package " + key +
                                      " cannot be loaded: " + error.what());
            _items[key] = Item{};
        }
    }
    _signalBus->Subscribe<AppStateChangeSignal>(this, &SavingService::HandleAppStateChanged);
    _isBootstrapComplete = true;
}

std::shared_ptr<ISaveContainerBase> SavingService::GetPackageCore(const std::string& packageKey,
                                                                  const PackageFactory& factory) {
    BootstrapNow();
    auto found = _items.find(packageKey);
    if (found == _items.end()) {
        auto container = factory.makeWithValue();
        _items.emplace(packageKey, Item{container, std::nullopt});
        return container;
    }
    Item& item = found->second;
    // A container of another value type is handed back as it is: the typed call finds it does
    // not fit and gives no value.
    if (item.container || !item.storedText) return item.container;
    try {
        item.container = factory.read(*item.storedText);
        item.storedText.reset();
    } catch (const std::exception& error) {
        Engine::Debug::LogError("Error key: " + packageKey + ":" + error.what());
        item.storedText.reset();
    }
    return item.container;
}

std::shared_ptr<ISaveContainerBase> SavingService::ResetPackageCore(const std::string& packageKey,
                                                                    const PackageFactory& factory) {
    BootstrapNow();
    Item& item = _items[packageKey];
    if (!item.container) item = Item{factory.makeWithValue(), std::nullopt};
    return item.container;
}

void SavingService::HandleAppStateChanged(const AppStateChangeSignal& signal) {
    if (!signal.HasFocus) SaveAll();
}

void SavingService::SaveAll() {
    BootstrapNow();
    try {
        _onBeforeSave.Invoke();
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[Save] A listener before the save failed: ") + error.what());
    }
    for (const auto& [key, item] : _items) {
        // Texts nobody asked for, and texts that failed to load, stay as they are stored.
        if (!item.container) continue;
        try {
            _persistantJsons->Set(key, item.container->ToPackageText());
        } catch (const std::exception& error) {
            // The text stored before stays: a package that cannot be written now must not lose
            // what it held.
            Engine::Debug::LogWarning("[Save] The package " + key + " cannot be saved: " + error.what());
        }
    }
    _preferences->Save();
}

}  // namespace Services::SavingService
