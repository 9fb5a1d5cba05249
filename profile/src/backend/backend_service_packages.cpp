// The package cache and the profile's package properties.
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/storage/app_info.h"
#include "profile/backend/backend_service.h"

namespace Services::Backend {

using SavingService::ISaveContainerBase;
using SavingService::PackageFactory;

namespace {

// The package text of a profile property; none (logged) when the property holds no text.
const std::string* PackageText(const std::string& key, const Json::Value& property) {
    if (property.is_string()) return &property.get_ref<const std::string&>();
    Engine::Debug::LogError("[Save] The package \"" + key + "\" is a JSON " + Json::KindName(property) +
                            ", not a package text");
    return nullptr;
}

void LogUnreadable(const std::string& key, const std::exception& error) {
    Engine::Debug::LogError("[Save] Could not read the package \"" + key + "\"");
    Engine::Debug::LogException(error);
}

}  // namespace

std::shared_ptr<ISaveContainerBase> BackendService::GetPackageCore(const std::string& packageKey,
                                                                   const PackageFactory& factory) {
    if (auto cached = _packages.find(packageKey); cached != _packages.end()) return cached->second;
    std::shared_ptr<ISaveContainerBase> container;
    if (auto stored = _userData.find(packageKey); stored != _userData.end()) {
        if (const std::string* text = PackageText(packageKey, *stored)) {
            try {
                container = factory.read(*text);
            } catch (const std::exception& error) {
                LogUnreadable(packageKey, error);
            }
        }
    }
    // The profile takes a new package at the next save.
    if (!container) container = factory.makeWithValue();
    _packages.insert_or_assign(packageKey, container);
    return container;
}

std::shared_ptr<ISaveContainerBase> BackendService::ResetPackageInCache(const std::string& packageKey,
                                                                        const PackageFactory& factory) {
    if (auto cached = _packages.find(packageKey); cached != _packages.end()) return cached->second;
    auto container = factory.makeWithValue();
    if (!packageKey.empty()) _userData[packageKey] = container->ToPackageText();
    _packages.insert_or_assign(packageKey, container);
    return container;
}

std::shared_ptr<ISaveContainerBase> BackendService::ResetPackageCore(const std::string& packageKey,
                                                                     const PackageFactory& factory) {
    // The start's load of the device copy must not bring back the value a reset replaced.
    if (!_started) _resetBeforeStart.insert(packageKey);
    return ResetPackageInCache(packageKey, factory);
}

void BackendService::WritePackage(const std::string& key, const ISaveContainerBase& container) {
    try {
        _userData[key] = container.ToPackageText();
    } catch (const std::exception& error) {
        Engine::Debug::LogError("[Save] Exception while saving " + key);
        Engine::Debug::LogException(error);
    }
}

void BackendService::SavePackages() {
    // A copy: nothing a container does while it is written may disturb the loop.
    const std::vector<std::pair<std::string, std::shared_ptr<ISaveContainerBase>>> packages(_packages.begin(),
                                                                                            _packages.end());
    for (const auto& [key, container] : packages) {
        if (!key.empty()) WritePackage(key, *container);
    }
}

void BackendService::ReloadContainers(const Json::Value& document) {
    for (const auto& [key, container] : _packages) {
        if (_resetBeforeStart.contains(key)) continue;
        auto stored = document.find(key);
        if (stored == document.end()) continue;
        const std::string* text = PackageText(key, *stored);
        if (!text) continue;
        try {
            container->AssignFromPackageText(*text);
        } catch (const std::exception& error) {
            LogUnreadable(key, error);
        }
    }
}

void BackendService::Initialize() {
    BackendProvider::Initialize();
    // A package asked for before the start would otherwise have its initial value written over the
    // stored one at the next save.
    ReloadContainers(_userData);
    for (const auto& key : _resetBeforeStart) {
        auto reset = _packages.find(key);
        if (!key.empty() && reset != _packages.end()) WritePackage(key, *reset->second);
    }
    _resetBeforeStart.clear();
    _started = true;
    // A device with a token has had a device copy since its registration: one that is now missing
    // or unreadable was lost, and the backend holds the profile.
    if (DeviceCopyWasMissing() && BackendProvider::IsAuthenticated() &&
        !_preferences->HasKey(RestorePendingKey)) {
        _preferences->SetInt(RestorePendingKey, 1);
        _preferences->Save();
    }
    _restorePending = _preferences->HasKey(RestorePendingKey);
}

Async::Task<> BackendService::ReloadProfile(Json::Value remoteData) {
    ReloadContainers(remoteData);
    return Async::CompletedTask();
}

void BackendService::SaveLocally() {
    _onBeforeSave.Invoke();
    SetProfileVersion(Engine::AppInfo::Current().Version());
    StampUpdateTime();
    SavePackages();
    SetCachedProfile(_userData);
}

}  // namespace Services::Backend
