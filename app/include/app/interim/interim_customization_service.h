// Stands in for the customisation service until customization is built.
#pragma once
#include "async/task.h"
#include "customization/i_customization_service.h"
#include "di/container.h"
#include "di/installer.h"
#include "rx/subject.h"

namespace Game::Services::Customization {

// Starts at once and holds one look, committed as it is set.
class InterimCustomizationService final : public ICustomizationService {
  public:
    using Interfaces = Di::Interfaces<ICustomizationService>;

    InterimCustomizationService() {
        _current.Colors = std::make_shared<Game::Customization::ColorsMap>();
        _current.Materials = std::make_shared<Game::Customization::MaterialsMap>();
        _current.Vfx = std::make_shared<Game::Customization::VfxMap>();
    }

    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    Game::Customization::CustomizationProfile CurrentProfile() const override { return _current; }
    Game::Customization::CustomizationProfile PreviousProfile() const override { return _current; }
    Rx::IObservable<Game::Customization::CustomizationProfile>& CurrentProfileChanged() override {
        return _currentProfileChanged;
    }
    Rx::IObservable<ProfileSwitchedMessage>& ProfileSwitched() override { return _profileSwitched; }

    void SetCurrentProfile(Game::Customization::CustomizationProfile profile) {
        _current = std::move(profile);
        _currentProfileChanged.OnNext(_current);
    }

  private:
    Game::Customization::CustomizationProfile _current;
    Rx::Subject<Game::Customization::CustomizationProfile> _currentProfileChanged;
    Rx::Subject<ProfileSwitchedMessage> _profileSwitched;
};

class CustomizationServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimCustomizationService>().AsSingle().NonLazy();
    }
};

}  // namespace Game::Services::Customization
