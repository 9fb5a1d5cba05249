/*
 * Puts the scene objects, effect templates and sounds of the pet's first appearance into the
 * container, each under its own identifier. Two audio sources and the tutorial pointer are first
 * created from templates. The component installer runs last, when these bindings are in place.
 */
#include "assistant_screen/greeting/on_boarding_appearance_installer.h"

#include "di/container.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

namespace {

using Ids = OnBoardingAppearanceIds;

template <class T>
void BindObject(Di::Container& container, const char* id, const Engine::Ref<T>& object) {
    // An unset object gets no binding at all, rather than a null one.
    if (object) container.Bind<T>().WithId(id).FromInstance(object.Lock());
}

void BindTemplate(Di::Container& container, const char* id, const Engine::Template& original) {
    if (original) container.Bind<Engine::Template>().WithId(id).FromValue(original);
}

// A new instance's root component, placed under `parent`.
template <class T>
Engine::Ref<T> Make(const Engine::Template& original, const Engine::Ref<Engine::Transform>& parent,
                    const char* name) {
    // Without a template or a parent the result is empty, and BindObject then skips it.
    if (!original || !parent) return {};
    auto object = Engine::Instantiate(original, parent.Get());
    object->SetName(name);
    // Looks for the component on the new instance's root, so the template must carry it there.
    return object->GetComponent<T>();
}

}  // namespace

void OnBoardingAppearanceInstaller::InstallBindings(Di::Container& container) {
    BindObject(container, Ids::BUBBLE_GUM_ON_FLOOR_ID, bubbleGumOnFloor);
    BindTemplate(container, Ids::STUNNED_HEAD_VFX_ID, stunnedHeadVfx);
    BindTemplate(container, Ids::FALL_BOTTOM_VFX_ID, fallBottomVfx);
    BindTemplate(container, Ids::BUBBLE_VFX_ID, bubbleVfx);
    BindObject(container, Ids::BUBBLE_TAP_TARGET_ID, bubbleTapTarget);
    BindObject(container, Ids::BUBBLE_CONTAINER_ID, bubbleContainer);
    BindTemplate(container, Ids::BUBBLE_GUM_TEMPLATE_ID, bubbleGumTemplate);
    // Bound even when the list is empty, unlike the objects and templates above.
    container.Bind<std::vector<AppearanceAudio>>()
        .WithId(Ids::APPEARANCE_AUDIO_ID)
        .FromValue(appearanceAudio);

    // The pop gets a source of its own below, so it can sound without replacing the clip or pitch
    // of another effect.
    BindObject(container, Ids::EFFECTS_AUDIO_SOURCE_ID,
               Make<Engine::AudioSource>(audioSourceTemplate, audioContainer, "EffectsAudioSource"));
    BindObject(container, Ids::BUBBLE_POP_EFFECTS_AUDIO_SOURCE_ID,
               Make<Engine::AudioSource>(audioSourceTemplate, audioContainer, "BubblePopEffectsAudioSource"));
    // Only the stage controller asks for the pointer by its identifier.
    BindObject(container, Ids::TUTORIAL_POINTER_ID,
               Make<UI::Components::TutorialPointerWrapper>(tutorialPointerTemplate, uiContainer,
                                                            "OnBoardingTutorialPointer"));

    container.Install<OnBoardingAppearanceComponentInstaller>();
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
