#pragma once
// The chat screen's microphone panel: the record button, and the panel that opens while the child
// speaks with the words recognised so far, a hint of what to say and the apply button that ends
// the recording. It drives the device recogniser through the chat service's speech bridge and
// hands the finished text to the chat screen through OnRecordFinished. What the child says is
// shown as text and never logged or sent to analytics.
#include <functional>
#include <memory>
#include <string>

#include "assistant/i_assistant_service.h"
#include "assistant/speech/speech_to_text.h"
#include "assistant_screen/chat/assistant_screen_components_ids.h"
#include "assistant_screen/chat/main_assistant_screen_state_data.h"
#include "async/cancellation.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "engine/delegate.h"
#include "engine/disposable.h"
#include "engine/listener_list.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/services/analytics/i_analytics_service.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class AssistantRecordComponent final : public Di::IInitializable, public System::IDisposable {
  public:
    using Ids = AssistantScreenComponentsIds;
    using IAssistantService = Services::TextSpeech::IAssistantService;
    using IAnalyticsService = Services::Analytics::IAnalyticsService;
    using Interfaces = Di::Interfaces<Di::IInitializable, System::IDisposable>;
    using Inject = Di::Args<
        IAssistantService, IAnalyticsService, MainAssistantScreenStateData,
        Di::Id<Engine::Transform, Ids::RECORD_CONTAINER>, Di::Id<Engine::UI::Button, Ids::RECORD_BUTTON>,
        Di::Id<Engine::UI::Button, Ids::APPLY_BUTTON>, Di::Id<Engine::UI::Text, Ids::RECOGNIZED_TEXT>,
        Di::Id<Engine::UI::Text, Ids::PLACEHOLDER_TEXT>>;

    AssistantRecordComponent(std::shared_ptr<IAssistantService> assistantService,
                             std::shared_ptr<IAnalyticsService> analyticsService,
                             std::shared_ptr<MainAssistantScreenStateData> screenStateData,
                             std::shared_ptr<Engine::Transform> container,
                             std::shared_ptr<Engine::UI::Button> recordButton,
                             std::shared_ptr<Engine::UI::Button> applyButton,
                             std::shared_ptr<Engine::UI::Text> recognizedText,
                             std::shared_ptr<Engine::UI::Text> placeholderText);
    ~AssistantRecordComponent() override;

    // Hides the panel and the record button, wires the apply button and the recogniser's
    // partial and final results.
    void Initialize() override;
    // Lets go of the recogniser's callbacks (the recogniser outlives the chat screen) and of the
    // buttons, which may outlive the container by a frame.
    void Dispose() override;

    const Engine::Ref<Engine::Transform>& Container() const { return container; }
    const Engine::Ref<Engine::UI::Button>& RecordButton() const { return recordButton; }
    const Engine::Ref<Engine::UI::Button>& ApplyButton() const { return applyButton; }

    // The chat screen's record handler; added as a listener of the record button.
    void Setup(std::function<void()> onRecordClick);
    void SetRecognizedText(const std::string& text);
    void SetPlaceHolderText(const std::string& text);
    void SetRecordButtonActive(bool isActive);
    void SetApplyButtonActive(bool isActive);
    // Opens the panel and starts listening.
    void OnRecordStart();

    // The latest non-empty partial result of the current recording.
    std::string LastPartialResult;
    // The current recording was ended with the apply button.
    bool IsWasManualStopped() const { return isWasManualStopped; }
    // Whether the microphone listens: the chat's own state record, which the screen sets when a
    // recording starts and this panel clears when it ends.
    bool IsRecording() const { return screenStateData->IsRecording; }
    void SetIsRecording(bool value) { screenStateData->IsRecording = value; }
    // Cancelled by whoever abandons the current recording; replaced at each start.
    Async::CancellationTokenSource& RecordingCancellationToken() { return recordingCancellationToken; }
    // Called with the final text of a recording (empty when nothing was heard).
    Engine::ListenerList<void(std::string)> OnRecordFinished;

  private:
    void HandleApplyButtonClick();
    void HandleSpeechToTextPartialResult(std::string text);
    void HandleSpeechToTextResult(std::string text);
    Services::TextSpeech::SpeechToText* SpeechToText() const;

    std::shared_ptr<IAssistantService> assistantService;
    std::shared_ptr<IAnalyticsService> analyticsService;
    std::shared_ptr<MainAssistantScreenStateData> screenStateData;
    Engine::Ref<Engine::Transform> container;
    Engine::Ref<Engine::UI::Button> recordButton;
    Engine::Ref<Engine::UI::Button> applyButton;
    Engine::Ref<Engine::UI::Text> recognizedText;
    Engine::Ref<Engine::UI::Text> placeholderText;

    Engine::Delegate<void()> recordClick;
    bool isWasManualStopped = false;
    Async::CancellationTokenSource recordingCancellationToken;
    // The bridge whose callbacks this panel listens to, while it does.
    Engine::Ref<Services::TextSpeech::SpeechToText> subscribedBridge;
};

class AssistantRecordComponentInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<AssistantRecordComponent>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
