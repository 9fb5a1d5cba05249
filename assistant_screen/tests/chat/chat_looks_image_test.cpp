// The chat screen's drawn parts with typical content, as a child sees them, drawn headless on a
// small portrait screen and compared with the references under tests/references/ (look at them).
#include <gmock/gmock.h>

#include <string>

#include "assistant_screen/chat/assistant_error_component.h"
#include "assistant_screen/chat/assistant_header_component.h"
#include "assistant_screen/chat/assistant_record_component.h"
#include "assistant_screen/chat/assistant_retry_action.h"
#include "assistant_screen/chat/assistant_screen_components_ids.h"
#include "assistant_screen/chat/assistant_user_response_component.h"
#include "assistant_screen/chat/chat_templates.h"
#include "assistant_screen/chat/main_assistant_screen_state_data.h"
#include "chat_fakes.h"
#include "chat_test_world.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/ui_world.h"
#include "foundation/testing/scripted_remote_config.h"
#include "screen_image_support.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "speech/testing/scripted_speech_plugin.h"

namespace ChatTest {
namespace {

using namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen;
using RenderTest::MatchesReference;
using Speech::Testing::Recognition;
using Ids = AssistantScreenComponentsIds;

// Answers with fixed values and ignores links, so drawing the error panel and its report buttons
// depends on no device and opens nothing.
class NoReportPlatform final : public IAssistantReportPlatform {
  public:
    std::string PlatformName() override { return "Android"; }
    std::string AdvertisingId() override { return ""; }
    std::string InstallId() override { return ""; }
    void OpenLink(const std::string&) override {}
};

// Builds the chat's drawn parts from their templates, binds each under the id its component asks
// for, and installs the real components over them. No chat screen is created, so each test puts
// the parts into the state it wants through the components, then has the camera draw the canvas
// and compares the picture with a named reference. SetUp must finish before a component can be
// resolved.
class ChatLooks : public UiTest::UiWorld, protected ChatServices {
  protected:
    void SetUp() override {
        // The canvas comes first because the camera is built on it and every part is placed
        // beneath it.
        canvas = MakeCanvas("RootCanvas");
        camera = std::make_unique<ScreenImages::Camera>(*canvas);
        auto screen =
            UI::Shell::Layout::Rect("ChatScreen", canvas->Transform(), UI::Shell::Layout::Stretched());
        // The pet stands behind the chat.
        UI::Shell::Kit::Icon("Pet", *screen.Get(), UI::Shell::Layout::Centered({640, 580}, {0, 330}),
                             "Mascot", Engine::Color::White());
        // These are made after the pet under the same parent, which keeps them in front of it. The
        // returned part structs are kept because the bindings below, and some tests, need the
        // single objects inside them.
        header = Templates::ChatHeader(*screen.Get());
        request = Templates::RequestArea(*screen.Get());
        microphone = Templates::MicrophonePanel(*screen.Get());
        error = Templates::ErrorPanel(*screen.Get());
        reportButton = Templates::ReportButton(*screen.Get());

        auto& c = *container;
        // The explicit type is the one the component resolves, which need not be the type the
        // template hands back. An id left out here makes the container's build fail, so a new
        // template object needs its line before Initialize.
        Bind<Engine::UI::Button>(Ids::RECORD_BUTTON, microphone.recordButton);
        Bind<Engine::UI::Button>(Ids::APPLY_BUTTON, microphone.applyButton);
        Bind<Engine::UI::Button>(Ids::CLOTH_BUTTON, header.clothButton);
        Bind<Engine::UI::Button>(Ids::TOKENS_BUTTON, header.tokensIndicatorButton);
        Bind<Engine::UI::Button>(Ids::RETRY_BUTTON, error.retryButton);
        Bind<Engine::UI::Button>(Ids::REPORT_BUTTON, reportButton);
        // There are two report buttons under two ids: this one belongs to the error panel, while
        // the one bound above is a part of its own placed directly on the screen.
        Bind<Engine::UI::Button>(Ids::REPORT_BOTTOM_BUTTON, error.reportButtonBottom);
        Bind<Engine::Transform>(Ids::RECORD_CONTAINER, microphone.recordContainer);
        Bind<Engine::Transform>(Ids::ERROR_CONTAINER, error.errorContainer);
        Bind<Engine::Transform>(Ids::USER_RESPONSE_CONTAINER, request.userResponseContainer);
        Bind<Engine::RectTransform>(Ids::HEADER_CONTAINER, header.headerContainer);
        Bind<Engine::GameObject>(Ids::FULL_TEXT_CONTAINER, request.fullTextContainer);
        Bind<Engine::UI::Text>(Ids::REQUEST_TEXT, request.requestText);
        Bind<Engine::UI::Text>(Ids::FULL_TEXT, request.fullText);
        Bind<Engine::UI::Text>(Ids::EMOJI_FULL_TEXT, request.emojiFullText);
        Bind<Engine::UI::Text>(Ids::RECOGNIZED_TEXT, microphone.recognizedText);
        Bind<Engine::UI::Text>(Ids::PLACEHOLDER_TEXT, microphone.placeholderText);
        Bind<Engine::UI::Text>(Ids::ERROR_TEXT, error.errorText);
        // Bound in place of the device's platform installer, which the composition test uses, so
        // the pictures do not vary with the machine.
        c.BindInstance<IAssistantReportPlatform>(std::make_shared<NoReportPlatform>());
        InstallAgeCheck(c, canvas->Transform());
        c.Install<MainAssistantScreenStateDataInstaller>();
        c.Install<AssistantRetryActionInstaller>();
        c.Install<AssistantHeaderComponentInstaller>();
        c.Install<AssistantRecordComponentInstaller>();
        c.Install<AssistantUserResponseComponentInstaller>();
        c.Install<AssistantErrorComponentInstaller>();
        // Runs after every binding and installer, since this is where missing objects are reported
        // and the components are built.
        c.Initialize();
        // Puts the error panel away at the start, so that it does not cover the pictures of the
        // header and the microphone; the error test brings it back through ShowError.
        error.errorContainer->GameObject().SetActive(false);
    }
    void TearDown() override {
        container->Dispose();
        // A missing picture or font can still leave a plausible drawing, so logged errors that
        // mention "sprite" or "font" fail the test. Other errors pass here. The check follows
        // Dispose, so messages logged while the container is torn down are looked at too.
        for (const auto& line : log.Messages(Engine::LogType::Error))
            EXPECT_THAT(line, ::testing::Not(::testing::AnyOf(::testing::HasSubstr("sprite"),
                                                              ::testing::HasSubstr("font"))));
    }

    // As comes first because it cannot be deduced and must be written at the call; T follows from
    // the object. Calls thus name just the type to bind, as in Bind<Engine::Transform>.
    template <class As, class T>
    void Bind(const char* id, const Engine::Ref<T>& object) {
        BindObject<As>(*container, id, object);
    }
    template <class T>
    std::shared_ptr<T> Get() {
        return container->Resolve<T>();
    }

    Engine::Ref<Engine::UI::Canvas> canvas;
    std::unique_ptr<ScreenImages::Camera> camera;
    Templates::HeaderParts header;
    // Kept beyond SetUp because tests also reach the objects directly, as when the microphone test
    // hides the user response container.
    Templates::RequestAreaParts request;
    Templates::MicrophoneParts microphone;
    Templates::ErrorPanelParts error;
    Engine::Ref<Engine::UI::Button> reportButton;
};

// The chat at rest: the header's buttons, what the child asked (a chip's text with its emoji)
// and the microphone button ready.
TEST_F(ChatLooks, HeaderAndTheChildsQuestion) {
    auto area = Get<AssistantUserResponseComponent>();
    area->SetRequestText("");
    area->SetEmojiFullText("\xF0\x9F\xA6\x95");
    // The angle brackets look like markup, so the reference also pins how such characters in a
    // child's question are drawn.
    area->SetFullText("Tell me about <dinosaurs>!");
    // Switched on by hand: setting the texts is not relied on to make their container visible.
    area->FullTextContainer()->SetActive(true);
    Get<AssistantRecordComponent>()->SetRecordButtonActive(true);
    EXPECT_TRUE(MatchesReference(camera->Draw(), "chat_header_and_request"));
}

// The child speaks: the card shows the words heard so far over the apply button.
TEST_F(ChatLooks, MicrophoneListening) {
    // Set before OnRecordStart, so the last answer and its suggestion are in place when the panel
    // opens.
    assistant->lastResponse = Response("Hi!", {{"\xF0\x9F\x90\xB6", "Do you like puppies?", std::nullopt}},
                                       "", "", ::AssistantCommand::None);
    auto panel = Get<AssistantRecordComponent>();
    panel->SetRecordButtonActive(true);
    // Hidden by hand because this test drives the record component alone, with no screen to swap
    // the question for the microphone.
    request.userResponseContainer->GameObject().SetActive(false);
    panel->OnRecordStart();
    // Taken before any words arrive, so this picture and the next differ by the recognised text.
    EXPECT_TRUE(MatchesReference(camera->Draw(), "chat_microphone_hint"));
    // A partial result is sent, not a final one, so the panel is drawn while still listening. The
    // frame run afterwards gives the words time to reach the card.
    Speech::Testing::ScriptedSpeechPlugin::Send(
        {Recognition("onPartialResults", "Can you sing a song for me")});
    loop.RunFrame();
    EXPECT_TRUE(MatchesReference(camera->Draw(), "chat_microphone_listening"));
}

// Something failed: a kind word and the retry button, the parents' report button in the corner.
TEST_F(ChatLooks, ErrorPanel) {
    // A technical message goes in on purpose; the reference holds what the child gets to see for
    // it.
    Get<AssistantErrorComponent>()->ShowError("Relay answered 502");
    EXPECT_TRUE(MatchesReference(camera->Draw(), "chat_error_panel"));
}

}  // namespace
}  // namespace ChatTest
