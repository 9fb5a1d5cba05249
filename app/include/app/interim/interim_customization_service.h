// Stands in for the customisation service until customization is built.
#pragma once
#include "async/task.h"
#include "customization/i_customization_service.h"
#include "di/container.h"
#include "di/installer.h"
#include "engine/assets/addressables.h"
#include "pet/appearance/default_look.h"
#include "pet/scene/pet_content_cache.h"
#include "rx/subject.h"

namespace Game::Services::Customization {

// Starts at once and holds one look, committed as it is set; the pet's default look to begin with
// (no items without the pet's content).
class InterimCustomizationService final : public ICustomizationService {
  public:
    using Interfaces = Di::Interfaces<ICustomizationService>;

    // The starting look is worked out once, at construction. Pet content that becomes available
    // later does not change it; only SetCurrentProfile does.
    InterimCustomizationService() : _current(StartingLook()) {}

    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    Game::Customization::CustomizationProfile CurrentProfile() const override { return _current; }
    // No history is kept, so the previous look equals the current one and comparing the two finds
    // no change.
    Game::Customization::CustomizationProfile PreviousProfile() const override { return _current; }
    Rx::IObservable<Game::Customization::CustomizationProfile>& CurrentProfileChanged() override {
        return _currentProfileChanged;
    }
    Rx::IObservable<ProfileSwitchedMessage>& ProfileSwitched() override { return _profileSwitched; }

    // Not part of ICustomizationService, so callers need the concrete type, which the installer
    // binds as well. The look is stored before it is published, so a subscriber that reads
    // CurrentProfile sees the new one. Setting an equal look still notifies.
    void SetCurrentProfile(Game::Customization::CustomizationProfile profile) {
        _current = std::move(profile);
        _currentProfileChanged.OnNext(_current);
    }

  private:
    static Game::Customization::CustomizationProfile StartingLook() {
        const auto* assets = Engine::Addressables::Current();
        // Without loaded assets, or without a "Pet/Items" entry in the catalog, the look is built
        // from an empty item list and the content cache is not touched.
        if (!assets || !assets->Catalog().Find("Pet/Items")) return Game::Customization::DefaultLook({});
        return Game::Customization::DefaultLook(
            Game::Mooble::Scene::PetContentCache::Items(assets->Catalog()));
    }

    Game::Customization::CustomizationProfile _current;
    Rx::Subject<Game::Customization::CustomizationProfile> _currentProfileChanged;
    // Can be subscribed to, but nothing in this class publishes on it.
    Rx::Subject<ProfileSwitchedMessage> _profileSwitched;
};

class CustomizationServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimCustomizationService>().AsSingle().NonLazy();
    }
};

}  // namespace Game::Services::Customization
