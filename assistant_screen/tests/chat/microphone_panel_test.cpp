// The microphone panel against the recogniser bridge with a scripted plugin, driven by taps on
// its record and apply buttons: what it shows, what it reports, what it keeps to itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assistant_screen/chat/assistant_record_component.h"
#include "assistant_screen/chat/main_assistant_screen_state_data.h"
#include "chat_test_world.h"

namespace ChatTest {
namespace {

using Speech::Testing::Recognition;
using Speech::Testing::ScriptedSpeechPlugin;

// Plays the part of the chat screen around the panel: it supplies the record handler, collects the
// finished texts and turns the record button on.
class MicrophonePanel : public ChatWorld {
  protected:
    MicrophonePanel() {
        container->Install<MainAssistantScreenStateDataInstaller>();
        container->Install<AssistantRecordComponentInstaller>();
        container->Initialize();
        state = container->Resolve<MainAssistantScreenStateData>();
        panel = container->Resolve<AssistantRecordComponent>();
        // What the chat screen's record handler does.
        panel->Setup([this] {
            // The shared flag goes up before the panel starts, so a recogniser result that ends
            // the recording finds it set and can clear it.
            state->IsRecording = true;
            panel->OnRecordStart();
        });
        panel->OnRecordFinished.Add([this](std::string text) { finished.push_back(text); });
        // The panel hides its record button when it initialises, so without this there would be
        // nothing to tap.
        panel->SetRecordButtonActive(true);
    }
    // The handlers above capture this fixture. Disposing here unhooks the panel while the
    // fixture's members and the bridge are still alive.
    ~MicrophonePanel() override { container->Dispose(); }

    // Sends a recogniser message the way the plugin would, then runs a frame so that it has been
    // delivered before the test looks.
    void Hear(const std::string& method, const std::string& text) {
        ScriptedSpeechPlugin::Send({Recognition(method, text)});
        loop.RunFrame();
    }
    std::vector<TrackedEvent> Events() const { return analytics->events; }

    std::shared_ptr<MainAssistantScreenStateData> state;
    std::shared_ptr<AssistantRecordComponent> panel;
    std::vector<std::string> finished;
};

TEST_F(MicrophonePanel, StartsHiddenWithoutItsRecordButton) {
    // The fixture's own panel has already been given its button, so a second container over the
    // same objects is needed to see the starting state.
    auto fresh = Di::Container::Create();
    BindTemplate(*fresh);
    fresh->BindInstance<Services::TextSpeech::IAssistantService>(assistant);
    fresh->BindInstance<Services::Analytics::IAnalyticsService>(analytics);
    // Switched on first; otherwise the panel would count as hidden without the new component
    // having done anything.
    recordContainer->GameObject().SetActive(true);
    fresh->Install<MainAssistantScreenStateDataInstaller>();
    fresh->Install<AssistantRecordComponentInstaller>();
    fresh->Initialize();
    EXPECT_FALSE(Shown(recordContainer));
    EXPECT_FALSE(Shown(recordButton));
    fresh->Dispose();
}

// The child taps the microphone, speaks, and taps apply before the recogniser has a final text:
// the last partial result, trimmed, is what the screen gets.
TEST_F(MicrophonePanel, TapSpeakApplyHandsTheLastPartialTextToTheScreen) {
    assistant->lastResponse = Response("Hi!", {{"\xF0\x9F\x98\x80", "<b>Tell</b> me a joke", std::nullopt}},
                                       "", "", ::AssistantCommand::None);
    ui.Tap(recordButton);
    EXPECT_TRUE(Shown(recordContainer));
    EXPECT_TRUE(panel->IsRecording());
    EXPECT_EQ(plugin->CallsOf("StartRecording").size(), 1u);
    EXPECT_EQ(placeholderText->ShownText(), "<b>Tell</b> me a joke")
        << "the hint is a suggestion, shown as text";

    Hear("onPartialResults", " <i>where</i> is ");
    EXPECT_EQ(recognizedText->ShownText(), " <i>where</i> is ");
    EXPECT_EQ(placeholderText->ShownText(), "");
    // The partial text is kept with its outer spaces, as shown on the panel. Trimming happens only
    // when it is handed over as finished.
    EXPECT_EQ(panel->LastPartialResult, " <i>where</i> is ");

    // Scripts an empty final result as the answer to the stop call. It must neither replace the
    // partial text nor add a second, empty entry to the finished list.
    plugin->OnNextCall("StopRecording", {Recognition("onResults", "")});
    ui.Tap(applyButton);
    loop.RunFrame();
    EXPECT_FALSE(state->IsRecording);
    EXPECT_TRUE(panel->IsWasManualStopped());
    EXPECT_EQ(finished, std::vector<std::string>{"<i>where</i> is"});
    EXPECT_EQ(Events(),
              (std::vector<TrackedEvent>{{"assist", "mic_recognition_started", {}},
                                         {"assist", "mic_recognition_completed", {{"method", "manual"}}}}));
    EXPECT_FALSE(log.Contains("where")) << "the child's words stay out of the log";
    EXPECT_FALSE(analytics->Everything().find("where") != std::string::npos);
}

// The recogniser ends by itself; the state record the chat screen reads is cleared here.
TEST_F(MicrophonePanel, TheRecognisersOwnEndReportsAutoAndClearsTheSharedRecordingFlag) {
    ui.Tap(recordButton);
    ASSERT_TRUE(state->IsRecording);
    // The final text replaces the partial one rather than being joined to it, and with no tap on
    // apply the event's method is "auto".
    Hear("onPartialResults", "a dog");
    Hear("onResults", "a dog barks");
    EXPECT_FALSE(state->IsRecording);
    EXPECT_FALSE(panel->IsRecording());
    EXPECT_EQ(finished, std::vector<std::string>{"a dog barks"});
    EXPECT_EQ(Events().back(), (TrackedEvent{"assist", "mic_recognition_completed", {{"method", "auto"}}}));
}

TEST_F(MicrophonePanel, PartialTextAfterTheRecordingWasAbandonedChangesNothing) {
    ui.Tap(recordButton);
    Hear("onPartialResults", "hello");
    // Cancels the recording's token without stopping the plugin, so a later partial result still
    // arrives and has to be ignored by the panel.
    panel->RecordingCancellationToken().Cancel();
    Hear("onPartialResults", "hello there");
    EXPECT_EQ(recognizedText->ShownText(), "hello");
    EXPECT_EQ(panel->LastPartialResult, "hello");
}

TEST_F(MicrophonePanel, ASecondRecordingStartsFreshAndAnAnswerWithoutSuggestionsKeepsTheHint) {
    placeholderText->SetText("Say something!");
    ui.Tap(recordButton);
    EXPECT_EQ(placeholderText->ShownText(), "Say something!") << "no last answer: the hint stays";
    Hear("onPartialResults", "one");
    // Here the stop call does bring a final text, and "one two" is reported in place of the
    // partial "one".
    plugin->OnNextCall("StopRecording", {Recognition("onResults", "one two")});
    ui.Tap(applyButton);
    loop.RunFrame();
    panel->RecordingCancellationToken().Cancel();  // abandoned, as CancelAll does

    assistant->lastResponse = Response("Ok", {}, "", "", ::AssistantCommand::None);
    // Set again because the first recording's partial text had emptied the hint. An answer with no
    // suggestions then has nothing to replace it with.
    placeholderText->SetText("Say something!");
    ui.Tap(recordButton);
    EXPECT_EQ(panel->LastPartialResult, "");
    EXPECT_EQ(recognizedText->ShownText(), "");
    EXPECT_FALSE(panel->IsWasManualStopped());
    EXPECT_FALSE(panel->RecordingCancellationToken().IsCancellationRequested())
        << "a fresh source per recording";
    EXPECT_EQ(placeholderText->ShownText(), "Say something!");
    Hear("onResults", "three");
    // One entry per recording: the stop call's result and the apply tap together reported the
    // first text only once.
    EXPECT_EQ(finished, (std::vector<std::string>{"one two", "three"}));
}

// The recogniser and the buttons outlive the chat screen's container: once the container is gone
// their results and taps reach nobody (and touch no freed panel).
TEST_F(MicrophonePanel, AGoneContainerLetsGoOfTheRecogniser) {
    ui.Tap(recordButton);
    // Disposed in the middle of a recording, while the plugin still has a result to deliver.
    container->Dispose();
    Hear("onResults", "late words");
    EXPECT_TRUE(finished.empty());
    ui.Tap(applyButton);
    ui.Tap(recordButton);
    // Neither the disposal nor the tap on apply asked the plugin to stop, and the single start
    // below is the one from before the disposal.
    EXPECT_TRUE(plugin->CallsOf("StopRecording").empty());
    EXPECT_EQ(plugin->CallsOf("StartRecording").size(), 1u);
}

}  // namespace
}  // namespace ChatTest
