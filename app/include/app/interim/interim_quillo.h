// Stands in for the maker's service SDK until ads, analytics and the service SDK are built.
#pragma once
#include <string>
#include <utility>

#include "ads_analytics/quillo/i_quillo.h"
#include "async/task.h"
#include "di/container.h"
#include "di/installer.h"
#include "engine/log.h"

namespace QuilloSdk::Core {

// Keeps the token and the getter and is initialised at once; it gathers no properties.
class InterimQuillo final : public IQuillo {
  public:
    using Interfaces = Di::Interfaces<IQuillo>;

    bool IsInitialized() const override { return _isInitialized; }
    void SetAppsFlyerIdGetter(AppsFlyerIdGetter getter) override { _appsFlyerIdGetter = std::move(getter); }
    Async::Task<> Initialize(std::string token) override {
        if (_isInitialized) {
            Engine::Debug::LogWarning("SDK already initialized");
            return Async::CompletedTask();
        }
        _token = std::move(token);
        _isInitialized = true;
        return Async::CompletedTask();
    }

    const std::string& Token() const noexcept { return _token; }
    const AppsFlyerIdGetter& GetAppsFlyerIdGetter() const noexcept { return _appsFlyerIdGetter; }

  private:
    bool _isInitialized = false;
    std::string _token;
    AppsFlyerIdGetter _appsFlyerIdGetter;
};

class QuilloInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimQuillo>().AsSingle();
    }
};

}  // namespace QuilloSdk::Core
