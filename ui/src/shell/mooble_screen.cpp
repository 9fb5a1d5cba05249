/*
 * Carries the name of a main screen through a scene screen into the loaded scene's bindings. The
 * decorator binds the name under an id, Inject reads it or falls back to DefaultMainScreen, and
 * loadExtraBindings binds it again under the same id.
 */
#include "ui/shell/mooble_screen.h"

#include "di/container.h"

namespace UI::Shell {

Zorbin::Navigation::ContextDecorator MoobleScreen::GetContextDecorator(
    Zorbin::Navigation::Action onSceneLoaded, std::string mainSceneName) {
    return [onSceneLoaded = std::move(onSceneLoaded),
            mainSceneName = std::move(mainSceneName)](Di::Container& c) {
        BindOnSceneLoaded(c, onSceneLoaded);
        c.Bind<std::string>().WithId(MainScreenParamId).FromValue(mainSceneName);
    };
}

void MoobleScreen::Inject(Di::Container& container) {
    SceneScreen::Inject(container);
    mainSceneId = container.ValueOr<std::string>(MainScreenParamId, DefaultMainScreen);
}

Di::SceneBindings MoobleScreen::loadExtraBindings() const {
    // Captures a copy of the name, so the bindings do not depend on this screen staying alive.
    return [mainSceneId = mainSceneId](Di::Container& c) {
        c.Bind<std::string>().WithId(MainScreenParamId).FromValue(mainSceneId);
    };
}

}  // namespace UI::Shell
