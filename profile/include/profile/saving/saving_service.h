#pragma once
// SavingService: a device-only ISavingService that keeps each package in a preference text of
// its own. Bound nowhere by default: the app's ISavingService is the profile store
// (Services::Backend::BackendService).
#include <map>
#include <memory>
#include <string>

#include "profile/saving/i_saving_service.h"

namespace Di {
class SignalBus;
}
namespace Utils::Persistent {
class PersistentStringDictionary;
}
namespace Services::AppState {
struct AppStateChangeSignal;
}

namespace Services::SavingService {

class SavingService final : public ISavingService {
public:
    // The container of every save package ("SavingService+SaveContainer`1" in type names).
    template <class T>
    using SaveContainer = Services::SavingService::SaveContainer<T>;

    using Inject = Di::Args<Di::SignalBus>;
    explicit SavingService(std::shared_ptr<Di::SignalBus> signalBus);
    ~SavingService() override;

    Async::Task<> Bootstrap() override;
    Utils::Events::Event<>& OnBeforeSave() override { return _onBeforeSave; }

protected:
    std::shared_ptr<ISaveContainerBase> GetPackageCore(const std::string& packageKey,
                                                       const PackageFactory& factory) override;
    std::shared_ptr<ISaveContainerBase> ResetPackageCore(const std::string& packageKey,
                                                         const PackageFactory& factory) override;

private:
    void BootstrapNow();
    void HandleAppStateChanged(const Services::AppState::AppStateChangeSignal& signal);
    void SaveAll();

    std::shared_ptr<Di::SignalBus> _signalBus;
    bool _isBootstrapComplete = false;
    // A null entry stands for a package whose stored text failed to load.
    std::map<std::string, std::shared_ptr<ISaveContainerBase>, std::less<>> _items;
    std::unique_ptr<Utils::Persistent::PersistentStringDictionary> _persistantJsons;
    Utils::Events::InvokableEvent<> _onBeforeSave;
};

}  // namespace Services::SavingService
