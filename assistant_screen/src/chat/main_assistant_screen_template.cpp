#include "assistant_screen/chat/main_assistant_screen_template.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "assistant_screen/chat/chat_bubble_templates.h"
#include "assistant_screen/chat/chat_templates.h"
#include "assistant_screen/chat/main_assistant_screen.h"
#include "assistant_screen/chat/main_assistant_screen_components_installer.h"
#include "assistant_screen/offers/offers_templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas_group.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "ui/tokens/tokens_indicator.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates {

namespace {

namespace Layout = UI::Shell::Layout;
namespace Kit = UI::Shell::Kit;
using Layout::Area;

// The answer, the child's words and the listening card sit over the pet's head; the pet's face
// stays free below them (its framing on the chat is the camera's "Assistant" key point).
constexpr float kTopAreaBottom = 1140;

void Place(Engine::RectTransform& rect, const Area& area) {
    rect.SetAnchorMin(area.anchorMin);
    rect.SetAnchorMax(area.anchorMax);
    rect.SetPivot(area.pivot);
    rect.SetAnchoredPosition(area.position);
    rect.SetSizeDelta(area.size);
}

Area BottomBand(float bottom, float height) {
    return Area{{0, 0}, {1, 0}, {0.5f, 0}, {0, bottom}, {-120, height}};
}

// A soft, short "hmm": two low tones under a rounded envelope. The pet says it as a request
// leaves; the pitch of its source is the remote "prerecordedPitch".
std::shared_ptr<Engine::AudioClip> HmmClip() {
    constexpr int kRate = 22050;
    constexpr int kFrames = kRate * 35 / 100;
    std::vector<float> samples(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float envelope = std::sin(std::numbers::pi_v<float> * static_cast<float>(i) / kFrames);
        samples[static_cast<std::size_t>(i)] = 0.18f * envelope *
                                               (std::sin(2 * std::numbers::pi_v<float> * 196 * t) +
                                                0.4f * std::sin(2 * std::numbers::pi_v<float> * 392 * t));
    }
    auto clip = Engine::AudioClip::Create("Hmm", kFrames, 1, kRate, false);
    clip->SetData(samples, 0);
    return clip;
}

void BuildChat(MainAssistantScreen& screen) {
    auto& root = Layout::MakeInteractive(screen);
    MainAssistantScreenComponentsInstaller::Objects o;

    // The whole screen; the chat header leaves the root header bar's strip free, and the greeting
    // onboarding moves the top.
    o.bodyContainer = Layout::Rect("BodyContainer", root, Layout::Stretched());
    auto& body = *o.bodyContainer.Get();

    auto header = ChatHeader(body);
    o.headerContainer = header.headerContainer;
    o.clothButton = header.clothButton;
    o.tokensIndicatorButton = header.tokensIndicatorButton;
    if (header.tokensLabel) {
        auto indicator =
            header.tokensIndicatorButton->GameObject().AddComponent<UI::Components::TokensIndicator>();
        UI::Components::TokensIndicator::Fields fields;
        fields.tokens = header.tokensLabel;
        indicator->SetFields(std::move(fields));
    }

    // The child's words: the bubble shows only with them.
    auto request = RequestArea(body);
    o.userResponseContainer = Engine::Ref<Engine::Transform>(request.userResponseContainer.Get());
    o.requestText = request.requestText;
    o.fullTextContainer = request.fullTextContainer;
    o.fullText = request.fullText;
    o.emojiFullText = request.emojiFullText;
    if (auto bubble = request.userResponseContainer->Find("Bubble")) {
        bubble->SetParent(&o.fullTextContainer->Transform(), false);
        auto& rect = static_cast<Engine::RectTransform&>(*bubble);
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetAnchoredPosition({0, 24});
        rect.SetSizeDelta({64, 110});
        rect.SetAsFirstSibling();
    }
    // The full text carries the words; the plain request line would repeat them.
    request.requestText->GameObject().SetActive(false);
    Place(*request.userResponseContainer, BottomBand(kTopAreaBottom, 300));

    // The pet's answer under the pet, its chips below it. The card rests at anchored height 0 in
    // its place, which the greeting moves it from and back to.
    auto answerPlace = Layout::Rect("MoobleResponsePlace", body, BottomBand(kTopAreaBottom - 80, 440));
    auto answerArea = Layout::Rect("MoobleResponseContainer", *answerPlace, Layout::Stretched());
    auto answer = MakeAnswerBubble(*answerArea);
    o.moobleResponseContainer = answer.container;
    o.moobleResponseScroll = answer.scroll;
    o.responseText = answer.responseText;
    o.replayButton = answer.replayButton;
    o.skipButton = answer.skipButton;
    o.dotsAnimator = answer.dots;
    o.reportButton = ReportButton(body);
    // Below the bubble's right edge.
    Place(*o.reportButton->GetComponent<Engine::RectTransform>(),
          Area{{1, 0}, {1, 0}, {1, 1}, {-40, kTopAreaBottom - 90}, {128, 128}});

    // Between the pet's mouth and the microphone, so the chips never hide its face: two chips show,
    // more scroll.
    auto chipArea = Layout::Rect("SuggestionContainer", body, BottomBand(390, 220));
    auto chips = MakeSuggestionsArea(*chipArea);
    o.suggestionContainer = chips.container;
    o.suggestionInstancesContainer = chips.instancesContainer;
    o.suggestionsScroll = chips.scroll;
    o.suggestionTemplate = SuggestionChip();
    // Shown with an answer's suggestions; until then the pet under it takes the touches.
    chips.container->GameObject().SetActive(false);

    // The bottom controls, made non-interactive while a turn runs.
    auto bottom = Layout::Rect("BottomContainer", body, Layout::Stretched());
    o.bottomContainerCanvasRenderer = bottom->GameObject().AddComponent<Engine::UI::CanvasGroup>();
    auto strip =
        Layout::Image("BottomBackground", *bottom, Area{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 380}});
    strip->SetColor(Engine::Color{1.0f, 0.953f, 0.894f, 0.85f});
    strip->SetRaycastTarget(false);
    o.bottomBackground = Engine::Ref<Engine::GameObject>(strip->GameObject());
    auto microphone = MicrophonePanel(*bottom);
    o.recordContainer = Engine::Ref<Engine::Transform>(microphone.recordContainer.Get());
    // The listening card over the pet's head, so the child sees the pet listen.
    Place(*microphone.recordContainer, Area{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 900}, {960, 600}});
    o.recognizedText = microphone.recognizedText;
    o.placeholderText = microphone.placeholderText;
    o.applyButton = microphone.applyButton;
    o.recordButton = microphone.recordButton;

    auto error = ErrorPanel(body);
    o.errorContainer = Engine::Ref<Engine::Transform>(error.errorContainer.Get());
    o.errorText = error.errorText;
    o.retryButton = error.retryButton;
    o.reportButtonBottom = error.reportButtonBottom;
    error.errorContainer->GameObject().SetActive(false);

    // The greeting onboarding's role buttons (the greeting onboarding is not in the app yet).
    auto roles = Layout::Rect("OnBoardingButtons", body, BottomBand(120, Kit::PillHeight));
    o.greetOnBoardingButtonsContainer = Engine::Ref<Engine::GameObject>(roles->GameObject());
    o.onBoardingParentButton =
        Layout::Button("ParentButton", *roles, Area{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}});
    Kit::MakePill(*o.onBoardingParentButton, Kit::ButtonStyle::Secondary, "I'm a parent");
    o.onBoardingChildButton =
        Layout::Button("ChildButton", *roles, Area{{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}});
    Kit::MakePill(*o.onBoardingChildButton, Kit::ButtonStyle::Primary, "I'm a kid");
    roles->GameObject().SetActive(false);

    o.tokensOfferPanel = UI::Navigation::Screens::TokensOffer::Templates::TokensOfferPanel(root);

    auto audio = Engine::GameObject::Create("Audio", root);
    o.audioSource = audio->AddComponent<Engine::AudioSource>();
    o.hmmAudioSource = audio->AddComponent<Engine::AudioSource>();
    o.hmmAudioSource->SetClip(HmmClip());
    o.hmmAudioSource->SetPlayOnAwake(false);
    o.mixer = std::make_shared<Engine::Audio::AudioMixer>("AssistantMixer");

    screen.GameObject().AddComponent<MainAssistantScreenComponentsInstaller>()->SetObjects(std::move(o));
}

}  // namespace

Zorbin::Navigation::ScreenTemplate MainAssistantScreenTemplate() {
    return Zorbin::Navigation::MakeScreenTemplate<MainAssistantScreen>(
        "Screens/MainAssistantScreen", [](MainAssistantScreen& screen) { BuildChat(screen); });
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates
