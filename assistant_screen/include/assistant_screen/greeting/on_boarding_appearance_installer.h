#pragma once
// The scene's side of the pet's first appearance: binds what the scene holds for the show under
// the OnBoardingAppearanceIds (the floor gum, the three effect templates, the tap target, the
// bubble container, the gum's template and the effect clips), makes the two effect audio sources
// from their template under the audio container and the hand pointer from its template under the
// UI container, and then installs the stage controller. Every field may be left empty: the
// controller then does without that part (no gum, no show).
#include <vector>

#include "assistant_screen/greeting/on_boarding_environment_controller.h"
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class OnBoardingAppearanceInstaller final : public Engine::Behaviour, public Di::Installer {
  public:
    // Scene fields.
    Engine::Ref<Engine::GameObject> bubbleGumOnFloor;
    Engine::Template stunnedHeadVfx;
    Engine::Template fallBottomVfx;
    Engine::Template bubbleVfx;
    Engine::Ref<Engine::RectTransform> bubbleTapTarget;
    Engine::Ref<Engine::Transform> bubbleContainer;
    Engine::Template bubbleGumTemplate;
    std::vector<AppearanceAudio> appearanceAudio;
    // Its root carries an AudioSource.
    Engine::Template audioSourceTemplate;
    Engine::Ref<Engine::Transform> audioContainer;
    // Its root carries a TutorialPointerWrapper.
    Engine::Template tutorialPointerTemplate;
    Engine::Ref<Engine::Transform> uiContainer;

    void InstallBindings(Di::Container& container) override;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
