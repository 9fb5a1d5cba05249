/*
 * Turns the objects collected by the screen template into container bindings, then adds the
 * installers of the chat components that use them. BuildChat fills the Objects through SetObjects,
 * and MainAssistantScreen::Inject calls InstallBindings before it initializes the container and
 * resolves the components. Most bindings carry an identifier, because many objects share a type.
 */
#include "assistant_screen/chat/main_assistant_screen_components_installer.h"

#include "assistant_screen/chat/assistant_error_component.h"
#include "assistant_screen/chat/assistant_header_component.h"
#include "assistant_screen/chat/assistant_mooble_response_component.h"
#include "assistant_screen/chat/assistant_on_boarding_component.h"
#include "assistant_screen/chat/assistant_record_component.h"
#include "assistant_screen/chat/assistant_retry_action.h"
#include "assistant_screen/chat/assistant_suggestions_component.h"
#include "assistant_screen/chat/assistant_user_response_component.h"
#include "assistant_screen/chat/main_assistant_screen_state_data.h"
#include "assistant_screen/offers/assistant_tokens_offer_component.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

namespace {

using Ids = AssistantScreenComponentsIds;

// Binds what the template holds; an object the template lacks is bound as absent, so a component
// that needs it fails when the container is built, naming the identifier.
template <class T>
void BindObject(Di::Container& container, const char* id, const Engine::Ref<T>& object) {
    // The reference is locked at install time, so replacing an object in the installer afterwards
    // has no effect on what the components receive.
    container.Bind<T>().WithId(id).FromInstance(object.Lock());
}
// FromInstance takes a shared pointer, so the number is wrapped in one. The identifier is what
// separates the float bindings from each other.
void BindFloat(Di::Container& container, const char* id, float value) {
    container.Bind<float>().WithId(id).FromInstance(std::make_shared<float>(value));
}

}  // namespace

// Has to run before the container is initialized. An identifier and its field must stay paired:
// swapping two of one type would still compile and give a component the wrong object.
void MainAssistantScreenComponentsInstaller::InstallBindings(Di::Container& container) {
    const Objects& o = objects;
    BindObject(container, Ids::REPLAY_BUTTON, o.replayButton);
    BindObject(container, Ids::RECORD_BUTTON, o.recordButton);
    BindObject(container, Ids::SKIP_BUTTON, o.skipButton);
    BindObject(container, Ids::CLOTH_BUTTON, o.clothButton);
    BindObject(container, Ids::APPLY_BUTTON, o.applyButton);
    BindObject(container, Ids::RETRY_BUTTON, o.retryButton);
    BindObject(container, Ids::REPORT_BUTTON, o.reportButton);
    BindObject(container, Ids::REPORT_BOTTOM_BUTTON, o.reportButtonBottom);
    // Both role buttons come from the same template helper and differ only by identifier; a mix-up
    // here would exchange the parent and child choices.
    BindObject(container, Ids::PARENT_BUTTON, o.onBoardingParentButton);
    BindObject(container, Ids::CHILD_BUTTON, o.onBoardingChildButton);
    BindObject(container, Ids::TOKENS_BUTTON, o.tokensIndicatorButton);
    BindObject(container, Ids::BODY_CONTAINER, o.bodyContainer);
    BindObject(container, Ids::SUGGESTION_CONTAINER, o.suggestionContainer);
    BindObject(container, Ids::SUGGESTION_INSTANCES_CONTAINER, o.suggestionInstancesContainer);
    BindObject(container, Ids::RECORD_CONTAINER, o.recordContainer);
    BindObject(container, Ids::ERROR_CONTAINER, o.errorContainer);
    BindObject(container, Ids::USER_RESPONSE_CONTAINER, o.userResponseContainer);
    BindObject(container, Ids::HEADER_CONTAINER, o.headerContainer);
    BindObject(container, Ids::FULL_TEXT_CONTAINER, o.fullTextContainer);
    BindObject(container, Ids::MOOBLE_RESPONSE_CONTAINER, o.moobleResponseContainer);
    BindObject(container, Ids::ON_BOARDING_BUTTONS_CONTAINER, o.greetOnBoardingButtonsContainer);
    // Bound by type alone, without an identifier, so a second DotsAnimator in this container would
    // be ambiguous.
    container.BindInstance<DotsAnimator>(o.dotsAnimator.Lock());
    // Bound as a value, unlike its neighbours: it is the pattern from which chips are made, not an
    // object already in the scene.
    container.Bind<Engine::Template>().WithId(Ids::SUGGESTION_TEMPLATE).FromValue(o.suggestionTemplate);
    BindObject(container, Ids::SUGGESTIONS_SCROLL, o.suggestionsScroll);
    BindObject(container, Ids::MOOBLE_RESPONSE_SCROLL, o.moobleResponseScroll);
    // This and the background are also looked up by MainAssistantScreen itself, under the same
    // identifiers.
    BindObject(container, Ids::BOTTOM_CANVAS_RENDERER, o.bottomContainerCanvasRenderer);
    BindObject(container, Ids::BOTTOM_BACKGROUND, o.bottomBackground);
    BindObject(container, Ids::REQUEST_TEXT, o.requestText);
    BindObject(container, Ids::RECOGNIZED_TEXT, o.recognizedText);
    BindObject(container, Ids::PLACEHOLDER_TEXT, o.placeholderText);
    BindObject(container, Ids::ERROR_TEXT, o.errorText);
    BindObject(container, Ids::FULL_TEXT, o.fullText);
    BindObject(container, Ids::EMOJI_FULL_TEXT, o.emojiFullText);
    BindObject(container, Ids::RESPONSE_TEXT, o.responseText);
    // BuildChat sets none of these four numbers, so with that template they keep the defaults
    // declared in Objects.
    BindFloat(container, Ids::SPECTRUM_MULTIPLICATION, o.spectrumMultiplication);
    BindFloat(container, Ids::ANIMATION_MULTIPLICATION, o.animationMultiplication);
    BindFloat(container, Ids::VOLUME_THERSHOLD, o.volumeThreshold);
    BindFloat(container, Ids::INTERPOLATION_SPEED, o.interpolationSpeed);
    BindObject(container, Ids::AUDIO_SOURCE, o.audioSource);
    BindObject(container, Ids::HMM_AUDIO_SOURCE, o.hmmAudioSource);
    // The mixer is already held by a shared pointer, so it is bound directly instead of through
    // BindObject.
    container.Bind<Engine::Audio::AudioMixer>().WithId(Ids::AUDIO_MIXER).FromInstance(o.mixer);

    // Inject resolves the types bound by these installers right after initialization, with Resolve
    // rather than TryResolve, so the screen can't open if one is left out.
    container.Install<MainAssistantScreenStateDataInstaller>();
    container.Install<AssistantRetryActionInstaller>();
    container.Install<AssistantSuggestionsComponentInstaller>();
    container.Install<AssistantHeaderComponentInstaller>();
    container.Install<AssistantRecordComponentInstaller>();
    container.Install<AssistantUserResponseComponentInstaller>();
    container.Install<AssistantErrorComponentInstaller>();
    container.Install<AssistantMoobleResponseComponentInstaller>();
    container.Install<AssistantOnBoardingComponentInstaller>();
    // The panel has no identifier of its own. It reaches its component through the installer's
    // constructor, which is why this one is installed as an object rather than by type.
    AssistantTokensOfferComponentInstaller tokensOffer(o.tokensOfferPanel);
    container.Install(tokensOffer);
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
