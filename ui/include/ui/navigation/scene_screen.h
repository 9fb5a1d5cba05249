#pragma once
// A stack screen that stands for a whole scene: each time it becomes the active screen it makes
// sure its scene is loaded, loading it through the scenes service when it is not, and then calls
// the on-loaded callback its opener bound. The navigator does not wait for the load. Loads are
// single-scene under the project container, so a scene screen pushed above another one replaces
// the lower one's scene, and popping back loads the lower scene afresh (calling its callback
// again).
//
// A load that fails is logged and goes no further: the callback is not called and nothing reaches
// the screen, the navigator or the opener. A screen destroyed while its load runs does not call it
// either.
//
//     navigator->Push<MoobleScreen>(Utils::Screens::SceneScreen::GetContextDecorator(onLoaded));
#include <memory>
#include <string>

#include "async/task.h"
#include "di/scene_loader.h"
#include "engine/objects/scene_registry.h"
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

    // Resolves the scenes service and the on-loaded callback; the container must provide one.
    void Inject(Di::Container& container) override;

    // Completes the base step, then starts TryLoadScene without waiting for it.
    void OnBecameActive(Zorbin::Navigation::Action onComplete) override;

    bool IsSceneLoaded() const;
    // Loads the scene unless it is loaded, then calls the on-loaded callback.
    Async::Task<> TryLoadScene();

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
    std::shared_ptr<Services::Scenes::IScenesService> _scenesService;
    Zorbin::Navigation::Action _onSceneLoaded;
};

}  // namespace Utils::Screens
