#pragma once
// Navigator installers: a component on the UI object under which a navigator's screens live
// (that object must carry a rect transform), and the installer that binds the navigator, under its
// identifier, into the project container or a scene container:
//
//     auto root = Engine::GameObject::CreateRect("RootScreens", canvas->Transform());
//     auto installer = root->AddComponent<Zorbin::Navigation::StackNavigatorInstaller>();
//     installer->SetNavigatorId(UI::NavigatorsIds::RootScreens);
//     installer->Settings().ScreensPrefabs = {splashTemplate, moobleTemplate, ...};
//     project.AddInstaller(installer.Lock());          // or Di::SceneContext::Of(scene).AddInstaller
//
// Its binding step binds the navigator under the identifier, resolved from a child container that
// Install fills; one navigator per installer, created when the enclosing container initialises.
// That child container is the navigator's own container: it inherits everything bound where the
// installer is installed.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "di/container.h"
#include "di/installer.h"
#include "engine/exceptions.h"
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/screen_template.h"
#include "ui/navigation/stack_navigator.h"

namespace Zorbin::Navigation {

template <class TNavigator, class TScreen>
class BaseNavigatorInstaller : public Engine::Behaviour, public Di::Installer {
  public:
    const std::string& NavigatorId() const noexcept { return _navigatorId; }
    void SetNavigatorId(std::string navigatorId) { _navigatorId = std::move(navigatorId); }

    // The binding step.
    void InstallBindings(Di::Container& container) override {
        if (!GetComponent<Engine::RectTransform>())
            throw System::InvalidOperationException("The navigator installer of '" + _navigatorId +
                                                    "' needs a rect transform on its object");
        Engine::Ref<BaseNavigatorInstaller> self(this);
        container.Bind<TNavigator>()
            .WithId(_navigatorId)
            .FromMethod([self](Di::Container& owner) {
                auto own = owner.CreateSubContainer();
                self->Install(*own);
                return own->template Resolve<TNavigator>();
            })
            .AsSingle()
            .NonLazy();
    }

    // Binds this object's rect transform as the root under which screens are created, then the
    // navigator's own parts.
    void Install(Di::Container& container) {
        container.Bind<Engine::Ref<Engine::RectTransform>>().FromValue(GetComponent<Engine::RectTransform>());
        InstallDeps(container);
    }

  protected:
    virtual void InstallDeps(Di::Container& container) = 0;

    std::string _navigatorId;
};

struct NavigatorSettings {
    // The templates this navigator can instantiate, in order.
    std::vector<ScreenTemplate> ScreensPrefabs;
};
using StackNavigatorSettings = NavigatorSettings;
using QueueNavigatorSettings = NavigatorSettings;

namespace Detail {
// Binds the navigator as a single instance built by its constructor, and its instances manager,
// the only one that receives the templates.
template <class TNavigator, class TScreen, class TManager>
class NavigatorInstallerOf : public BaseNavigatorInstaller<TNavigator, TScreen> {
  public:
    NavigatorSettings& Settings() noexcept { return _settings; }

  protected:
    void InstallDeps(Di::Container& container) override {
        container.Bind<TNavigator>().AsSingle();
        container.Bind<TManager>()
            .FromMethod([screensPrefabs = _settings.ScreensPrefabs](Di::Container& own) {
                return std::make_shared<TManager>(own.shared_from_this(), screensPrefabs,
                                                  *own.Resolve<Engine::Ref<Engine::RectTransform>>());
            })
            .AsSingle();
    }

  private:
    NavigatorSettings _settings;
};
}  // namespace Detail

class StackNavigatorInstaller final
    : public Detail::NavigatorInstallerOf<StackNavigator, StackScreen, StackScreensInstancesManager> {};

class QueueNavigatorInstaller final
    : public Detail::NavigatorInstallerOf<QueueNavigator, QueueScreen, QueueScreensInstancesManager> {};

}  // namespace Zorbin::Navigation
