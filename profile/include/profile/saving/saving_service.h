#pragma once
// SavingService: a device-only ISavingService that keeps each package in a preference text of
// its own ("savedKeys/<key>"), loaded at the first use and written back at every loss of focus.
// Bound nowhere by default: the app's ISavingService is the profile store
// (Services::Backend::BackendService).
//
// Stored texts are checked to be JSON when the service starts and read as their type when a
// service first asks for their key: one that is no JSON, or does not fit the type asked for, is
// handed out as no value until ResetPackage replaces it, and its stored text is left as it is.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "profile/saving/i_saving_service.h"

namespace Di {
class SignalBus;
}
namespace Engine {
class IPreferences;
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

    using Interfaces = Di::Interfaces<ISavingService>;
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
    // A package once asked for; before that the stored text, known to be JSON. Neither: the
    // stored text failed to load.
    struct Item {
        std::shared_ptr<ISaveContainerBase> container;
        std::optional<std::string> storedText;
    };

    void BootstrapNow();
    void HandleAppStateChanged(const Services::AppState::AppStateChangeSignal& signal);
    void SaveAll();

    std::shared_ptr<Di::SignalBus> _signalBus;
    bool _isBootstrapComplete = false;
    std::map<std::string, Item, std::less<>> _items;
    std::shared_ptr<Engine::IPreferences> _preferences;
    std::unique_ptr<Utils::Persistent::PersistentStringDictionary> _persistantJsons;
    Utils::Events::InvokableEvent<> _onBeforeSave;
};

}  // namespace Services::SavingService
