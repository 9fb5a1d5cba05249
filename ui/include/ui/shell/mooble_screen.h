#pragma once
// The root screen that stands for the pet's scene "Main". It carries the name of the first screen
// to open there across into the scene's container, under "MainScreenParamId":
//
//     root->ResetTo<MoobleScreen>(MoobleScreen::GetContextDecorator(onLoaded, "MainScreen"));
#include <string>

#include "ui/navigation/scene_screen.h"

namespace UI::Shell {

class MoobleScreen final : public Utils::Screens::SceneScreen {
  public:
    // The identifier of the first screen's name: in this screen's context and in the scene's.
    static constexpr char MainScreenParamId[] = "MainScreenParamId";
    // The chat screen, opened unless the opener names another.
    static constexpr char DefaultMainScreen[] = "MainAssistantScreen";

    // Binds the on-loaded callback (by type) and the first screen's name (by id).
    static Zorbin::Navigation::ContextDecorator GetContextDecorator(Zorbin::Navigation::Action onSceneLoaded,
                                                                    std::string mainSceneName);

    void Inject(Di::Container& container) override;

    const std::string& MainSceneId() const noexcept { return mainSceneId; }

  protected:
    std::string SceneName() const override { return "Main"; }
    // A new action on each read: binds the first screen's name in the scene's container.
    Di::SceneBindings loadExtraBindings() const override;

  private:
    std::string mainSceneId = DefaultMainScreen;
};

}  // namespace UI::Shell
