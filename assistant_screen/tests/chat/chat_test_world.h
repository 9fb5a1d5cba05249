/*
 * Builds a chat screen by hand and offers it to components through a dependency container. A
 * fixture derived from ChatWorld finds the objects drawn and bound, installs the components under
 * test, then initialises the container and resolves them. From there a tap reaches a button, the
 * component behind it reacts, and the test reads the outcome from the text refs, the fakes or the
 * captured log. The fakes are shared between the container and the test, so a test can change
 * their answers after initialisation. A fixture disposes the container in its own destructor,
 * while the canvas and the services still exist.
 */
#pragma once
// The chat screen's template as the components receive it: real buttons, labels and containers
// on a canvas, bound in a container under the composition's identifiers, with fakes of the
// services and a scripted speech plugin behind the recogniser bridge. Tests install the
// components they look at, initialise the container and drive it through taps on the virtual
// clock.
#include <memory>
#include <string>

#include "assistant/speech/speech_to_text.h"
#include "assistant_screen/chat/assistant_screen_components_ids.h"
#include "chat_fakes.h"
#include "di/container.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/ui_world.h"
#include "engine/ui/text.h"
#include "foundation/testing/scripted_remote_config.h"
#include "speech/testing/scripted_speech_plugin.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"
#include "ui/shell/age_check/age_check_templates.h"

namespace ChatTest {

using namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen;

// The root alerts queue over everything under `canvas`, holding the parental check, and its
// presenter, installed into `container` as the app installs them.
inline void InstallAgeCheck(Di::Container& container, Engine::Transform& canvas) {
    auto alertsObject = Engine::GameObject::CreateRect("Alerts", canvas);
    auto alertsRect = alertsObject->GetComponent<Engine::RectTransform>();
    // Anchors in opposite corners with a zero size delta stretch the rect over its whole parent,
    // whatever size the canvas has.
    alertsRect->SetAnchorMin({0, 0});
    alertsRect->SetAnchorMax({1, 1});
    alertsRect->SetSizeDelta({0, 0});
    auto installer = alertsObject->AddComponent<Zorbin::Navigation::QueueNavigatorInstaller>();
    // The id and the prefab list are set before Install, which is handed this very object. The id
    // is also the one under which tests resolve the queue.
    installer->SetNavigatorId(UI::NavigatorsIds::AlertsNavigator);
    installer->Settings().ScreensPrefabs = {UI::Shell::Templates::AgeCheckAlert()};
    container.Install(*installer);
    container.Install<UI::Shell::AgeCheck::AgeCheckInstaller>();
}

// The log, the recogniser bridge over a scripted plugin, the fakes, and the container that holds
// them for the components.
struct ChatServices {
    // The body runs after the member initialisers below, so the scripted plugin is already behind
    // the bridge when the recogniser's address is taken. The assistant fake holds a plain pointer
    // to that shared instance and doesn't own it.
    ChatServices() {
        assistant->speechToText = &Services::TextSpeech::SpeechToText::Instance();
        container->BindInstance<Services::TextSpeech::IAssistantService>(assistant);
        container->BindInstance<Services::Analytics::IAnalyticsService>(analytics);
        container->BindInstance<Services::RemoteConfig::IRemoteConfigService>(remote);
    }

    template <class As, class T>
    static void BindObject(Di::Container& c, const char* id, const Engine::Ref<T>& object) {
        // The conversion to As allows a base type to be bound: a RectTransform field can be
        // registered as the Transform a component asks for. Type and id together have to match the
        // request, since many objects here share one type.
        c.Bind<As>().WithId(id).FromInstance(std::shared_ptr<As>(object.Lock()));
    }

    // Members are built from the top down and destroyed from the bottom up. Being first, the
    // capture also covers the setup and teardown of the members below it.
    Engine::LogCapture log;
    StorageTesting::TempDir cache;
    std::shared_ptr<Speech::Testing::ScriptedSpeechPlugin> plugin =
        std::make_shared<Speech::Testing::ScriptedSpeechPlugin>();
    // Takes the plugin and the cache folder, so both must stay declared above it. In teardown the
    // scope ends before either of them goes.
    Speech::SpeechPluginBridge::Scope installed{plugin, cache.Path()};

    std::shared_ptr<FakeAssistantService> assistant = std::make_shared<FakeAssistantService>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<Services::RemoteConfig::Testing::ScriptedRemoteConfig> remote =
        std::make_shared<Services::RemoteConfig::Testing::ScriptedRemoteConfig>();
    // Declared last so that this reference to the container is dropped before the fakes, the
    // bridge scope and the log.
    std::shared_ptr<Di::Container> container = Di::Container::Create();
};

// UiWorld is listed first and so is built first and destroyed last; the services and the container
// live inside its lifetime. The protected base lets fixtures use the service members by name.
class ChatWorld : public UiTest::UiWorld, protected ChatServices {
  protected:
    using Ids = AssistantScreenComponentsIds;

    ChatWorld() {
        canvas = MakeCanvas("Chat");
        auto& root = canvas->GameObject().Transform();
        // The same root in a second form: MakeRect and MakeText take the parent by reference,
        // while MakeButton takes a ref.
        Engine::Ref<Engine::Transform> rootRef(root);
        headerContainer = MakeRect("Header", root, {0, 880, 1000, 120});
        clothButton = MakeButton("Cloth", headerContainer, {20, 10, 100, 100});
        tokensButton = MakeButton("Tokens", headerContainer, {800, 10, 180, 100});
        userResponseContainer = MakeRect("UserResponse", root, {100, 600, 800, 200});
        requestText = MakeText("RequestText", *userResponseContainer.Get(), {0, 100, 800, 100});
        // Sits inside the user response, so hiding that parent hides both full texts too, although
        // this object's own active flag stays as it was.
        fullTextContainer = MakeRect("FullTextContainer", *userResponseContainer.Get(), {0, 0, 800, 100});
        fullText = MakeText("FullText", *fullTextContainer.Get(), {100, 0, 700, 100});
        emojiFullText = MakeText("EmojiFullText", *fullTextContainer.Get(), {0, 0, 100, 100});
        recordContainer = MakeRect("Record", root, {0, 150, 1000, 400});
        recognizedText = MakeText("Recognized", *recordContainer.Get(), {50, 250, 900, 100});
        placeholderText = MakeText("Placeholder", *recordContainer.Get(), {50, 150, 900, 100});
        applyButton = MakeButton("Apply", recordContainer, {400, 20, 200, 100});
        recordButton = MakeButton("RecordButton", rootRef, {420, 20, 160, 120});
        errorContainer = MakeRect("Error", root, {0, 150, 1000, 400});
        errorText = MakeText("ErrorText", *errorContainer.Get(), {50, 250, 900, 120});
        retryButton = MakeButton("Retry", errorContainer, {300, 20, 400, 120});
        reportButton = MakeButton("Report", rootRef, {880, 560, 100, 60});
        reportButtonBottom = MakeButton("ReportBottom", errorContainer, {850, 20, 120, 120});
        // The panels share the bottom area; the chat screen hides the error panel when it opens.
        errorContainer->GameObject().SetActive(false);

        // Must come after the fields are assigned: binding locks the refs at once, and a ref still
        // empty would be registered as a null object.
        BindTemplate(*container);
    }

    static Engine::Ref<Engine::UI::Text> MakeText(const std::string& name, Engine::Transform& parent,
                                                  Engine::Rect area) {
        return MakeRect(name, parent, area)->GameObject().AddComponent<Engine::UI::Text>();
    }

    // Takes the container as a parameter so that a test can bind the same drawn objects into a
    // second container and watch another component start on them.
    void BindTemplate(Di::Container& c) {
        BindObject<Engine::UI::Button>(c, Ids::RECORD_BUTTON, recordButton);
        BindObject<Engine::UI::Button>(c, Ids::CLOTH_BUTTON, clothButton);
        BindObject<Engine::UI::Button>(c, Ids::APPLY_BUTTON, applyButton);
        BindObject<Engine::UI::Button>(c, Ids::RETRY_BUTTON, retryButton);
        BindObject<Engine::UI::Button>(c, Ids::REPORT_BUTTON, reportButton);
        BindObject<Engine::UI::Button>(c, Ids::REPORT_BOTTOM_BUTTON, reportButtonBottom);
        BindObject<Engine::UI::Button>(c, Ids::TOKENS_BUTTON, tokensButton);
        BindObject<Engine::Transform>(c, Ids::RECORD_CONTAINER, recordContainer);
        BindObject<Engine::Transform>(c, Ids::ERROR_CONTAINER, errorContainer);
        BindObject<Engine::Transform>(c, Ids::USER_RESPONSE_CONTAINER, userResponseContainer);
        BindObject<Engine::RectTransform>(c, Ids::HEADER_CONTAINER, headerContainer);
        // Bound as the game object itself rather than as a component. BindObject can only convert
        // a component to one of its base types, so this binding is written out.
        c.Bind<Engine::GameObject>()
            .WithId(Ids::FULL_TEXT_CONTAINER)
            .FromInstance(Engine::Ref<Engine::GameObject>(fullTextContainer->GameObject()).Lock());
        BindObject<Engine::UI::Text>(c, Ids::REQUEST_TEXT, requestText);
        BindObject<Engine::UI::Text>(c, Ids::RECOGNIZED_TEXT, recognizedText);
        BindObject<Engine::UI::Text>(c, Ids::PLACEHOLDER_TEXT, placeholderText);
        BindObject<Engine::UI::Text>(c, Ids::ERROR_TEXT, errorText);
        BindObject<Engine::UI::Text>(c, Ids::FULL_TEXT, fullText);
        BindObject<Engine::UI::Text>(c, Ids::EMOJI_FULL_TEXT, emojiFullText);
    }

    // Asks about the whole chain of parents: an object whose own flag is on still counts as not
    // shown under an inactive parent. Use ActiveSelf when the object's own flag is the point.
    static bool Shown(const Engine::GameObject& object) { return object.ActiveInHierarchy(); }
    template <class T>
    static bool Shown(const Engine::Ref<T>& component) {
        return component->GameObject().ActiveInHierarchy();
    }

    Engine::Ref<Engine::UI::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> headerContainer, userResponseContainer, fullTextContainer,
        recordContainer, errorContainer;
    Engine::Ref<Engine::UI::Button> clothButton, tokensButton, applyButton, recordButton, retryButton,
        reportButton, reportButtonBottom;
    Engine::Ref<Engine::UI::Text> requestText, fullText, emojiFullText, recognizedText, placeholderText,
        errorText;
};

}  // namespace ChatTest
