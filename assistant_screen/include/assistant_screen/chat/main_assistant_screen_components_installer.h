#pragma once
// The chat screen's composition: publishes the template's buttons, containers, labels, sounds and
// tuning values under AssistantScreenComponentsIds, then installs the screen's components, each
// one instance per chat screen container. The template builder fills `objects`; the chat screen
// runs the installer into its own container when it is made.
#include <memory>

#include "assistant_screen/chat/assistant_screen_components_ids.h"
#include "assistant_screen/chat/dots_animator.h"
#include "assistant_screen/chat/suggestion.h"
#include "di/container.h"
#include "di/installer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class MainAssistantScreenComponentsInstaller final : public Engine::Component, public Di::Installer {
  public:
    // The template's objects, in the order they are bound.
    struct Objects {
        Engine::Ref<Engine::UI::Button> replayButton, recordButton, skipButton, clothButton, applyButton,
            retryButton, reportButton, reportButtonBottom, onBoardingParentButton, onBoardingChildButton,
            tokensIndicatorButton;
        Engine::Ref<Engine::RectTransform> bodyContainer, suggestionContainer, suggestionInstancesContainer;
        Engine::Ref<Engine::Transform> recordContainer, errorContainer, userResponseContainer;
        Engine::Ref<Engine::RectTransform> headerContainer;
        Engine::Ref<Engine::GameObject> fullTextContainer;
        Engine::Ref<Engine::RectTransform> moobleResponseContainer;
        Engine::Ref<Engine::GameObject> greetOnBoardingButtonsContainer;
        Engine::Ref<DotsAnimator> dotsAnimator;
        Engine::Template suggestionTemplate;
        Engine::Ref<Engine::UI::ScrollRect> suggestionsScroll, moobleResponseScroll;
        Engine::Ref<Engine::UI::CanvasGroup> bottomContainerCanvasRenderer;
        Engine::Ref<Engine::GameObject> bottomBackground;
        Engine::Ref<Engine::UI::Text> requestText, recognizedText, placeholderText, errorText, fullText,
            emojiFullText, responseText;
        float spectrumMultiplication = 2;
        float animationMultiplication = 500;
        float volumeThreshold = 0.00055f;
        float interpolationSpeed = 1;
        Engine::Ref<Engine::AudioSource> audioSource, hmmAudioSource;
        std::shared_ptr<Engine::Audio::AudioMixer> mixer;
        // The mini shop's panel (AssistantTokensOfferComponentInstaller).
        Engine::Ref<Engine::GameObject> tokensOfferPanel;
    };

    void SetObjects(Objects objects) { this->objects = std::move(objects); }
    const Objects& GetObjects() const noexcept { return objects; }

    void InstallBindings(Di::Container& container) override;

  private:
    Objects objects;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
