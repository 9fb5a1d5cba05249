#pragma once
// A stack screen that stands for a whole scene: each time it becomes the active screen it makes
// sure its scene is loaded, loading it through the scenes service when it is not, and then calls
// the on-loaded callback its opener bound. The navigator does not wait for the load. Loads are
// single-scene under the project container, so a scene screen pushed above another one replaces
// the lower one's scene, and popping back loads the lower scene afresh (calling its callback
// again).
//
// A load that fails is logged as an error naming the scene and the cause, and the no-internet
// alert goes up (through the network alerts navigator, when the container has one) so the screen
// is not left empty without a word; the callback is not called and the failure reaches neither
// the navigator nor the opener. Becoming active again tries the load again. A screen destroyed
// while its load runs does not call back either.
//
//     navigator->Push<MoobleScreen>(Utils::Screens::SceneScreen::GetContextDecorator(onLoaded));
#include <memory>
#include <string>

#include "async/task.h"
#include "di/scene_loader.h"
#include "engine/objects/scene_registry.h"
#include "foundation/services/network/i_network_alerts_navigator.h"
#include "foundation/services/scenes/i_scenes_service.h"
#include "ui/navigation/stack_screen.h"

namespace Utils::Screens {

class SceneScreen : public Zorbin::Navigation::StackScreen {
  public:
    // Binds the on-loaded callback into the new screen's container. Subclasses offer decorators
    // that bind it together with their further parameters.
    static Zorbin::Navigation::ContextDecorator GetContextDecorator(Zorbin::Navigation::Action onSceneLoaded);
    // How the callback is bound (by type), for subclasses' decorators.
    static void BindOnSceneLoaded(Di::Container& container, Zorbin::Navigation::Action onSceneLoaded);

    // Resolves the scenes service, the on-loaded callback (the container must provide one) and
    // the network alerts navigator, if any.
    void Inject(Di::Container& container) override;

    // Completes the base step, then starts TryLoadScene without waiting for it.
    void OnBecameActive(Zorbin::Navigation::Action onComplete) override;

    bool IsSceneLoaded() const;
    // Loads the scene unless it is loaded or this screen is loading it, then calls the on-loaded
    // callback.
    Async::Task<> TryLoadScene();
    // Loads the scene afresh even when it is loaded (a single-mode load replaces it), then calls
    // the on-loaded callback: for an opener that needs the scene to start over.
    Async::Task<> ReloadScene();

  protected:
    virtual std::string SceneName() const = 0;
    virtual Engine::LoadSceneMode _loadSceneMode() const { return Engine::LoadSceneMode::Single; }
    virtual Di::LoadSceneRelationship _loadSceneRelationship() const {
        return Di::LoadSceneRelationship::None;
    }
    // Bindings added to the scene's container before its own installers run, and after them.
    virtual Di::SceneBindings loadExtraBindings() const;
    virtual Di::SceneBindings loadExtraBindingsLate() const;

  private:
    Async::Task<> LoadScene();

    std::shared_ptr<Services::Scenes::IScenesService> _scenesService;
    std::shared_ptr<Services::Network::INetworkAlertsNavigator> _alertsNavigator;
    Zorbin::Navigation::Action _onSceneLoaded;
    bool _loading = false;
};

}  // namespace Utils::Screens
