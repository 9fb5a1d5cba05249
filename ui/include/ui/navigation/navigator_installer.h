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

struct StackNavigatorSettings {
    // The templates this navigator can instantiate, in order.
    std::vector<ScreenTemplate> ScreensPrefabs;
};

struct QueueNavigatorSettings {
    std::vector<ScreenTemplate> ScreensPrefabs;
};

namespace Detail {
// The instances manager of a navigator's own container; only it receives the templates.
template <class TManager>
void BindInstancesManager(Di::Container& container, std::vector<ScreenTemplate> screensPrefabs) {
    container.Bind<TManager>()
        .FromMethod([screensPrefabs = std::move(screensPrefabs)](Di::Container& own) {
            return std::make_shared<TManager>(own.shared_from_this(), screensPrefabs,
                                              *own.Resolve<Engine::Ref<Engine::RectTransform>>());
        })
        .AsSingle();
}
}  // namespace Detail

class StackNavigatorInstaller : public BaseNavigatorInstaller<StackNavigator, StackScreen> {
public:
    StackNavigatorSettings& Settings() noexcept { return _settings; }

protected:
    void InstallDeps(Di::Container& container) override {
        container.Bind<StackNavigator>().AsSingle();
        Detail::BindInstancesManager<StackScreensInstancesManager>(container, _settings.ScreensPrefabs);
    }

private:
    StackNavigatorSettings _settings;
};

class QueueNavigatorInstaller : public BaseNavigatorInstaller<QueueNavigator, QueueScreen> {
public:
    QueueNavigatorSettings& Settings() noexcept { return _settings; }

protected:
    void InstallDeps(Di::Container& container) override {
        container.Bind<QueueNavigator>().AsSingle();
        Detail::BindInstancesManager<QueueScreensInstancesManager>(container, _settings.ScreensPrefabs);
    }

private:
    QueueNavigatorSettings _settings;
};

}  // namespace Zorbin::Navigation
