// The recognition bridge against a scripted plugin: the calls it makes and the listener calls the
// plugin's message sequences turn into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/speech/speech_to_text.h"
#include "scripted_speech_world.h"

namespace Services::TextSpeech {
namespace {

using Speech::Testing::Recognition;
using Speech::Testing::ScriptedSpeechPlugin;

// Drives the recognition bridge with a scripted plugin and records what its listeners receive.
// Messages arrive by two routes: queued or sent by the plugin and delivered while the loop runs,
// or passed straight to a bridge method, which calls the listeners at once. The scripted world is
// a base class, so the plugin is installed before the fixture takes the shared bridge and adds its
// listeners.
class SpeechToTextTest : public ::testing::Test, protected ScriptedSpeechWorld {
  protected:
    SpeechToTextTest() {
        stt.onPartialResultsCallback.Add([this](std::string text) { heard.push_back("partial:" + text); });
        stt.onResultCallback.Add([this](std::string text) { heard.push_back("final:" + text); });
        stt.onErrorCallback.Add([this](std::string text, int code) {
            heard.push_back("error:" + text + ":" + std::to_string(code));
        });
    }

    SpeechToText& stt = SpeechToText::Instance();
    std::vector<std::string> heard;
};

TEST_F(SpeechToTextTest, PartialResultsThenTheFinalOneReachTheListeners) {
    // The script answers the next StartRecording call, so it must be in place before that call. Of
    // its five messages only three reach a listener here; the ready and end-of-speech ones add
    // nothing to the list.
    plugin->OnNextCall("StartRecording",
                       {Recognition("onReadyForSpeech", ""), Recognition("onPartialResults", "where"),
                        Recognition("onPartialResults", "where is"), Recognition("onEndOfSpeech", ""),
                        Recognition("onResults", "where is it")});
    stt.Setting("en-US");
    stt.StartRecording();
    loop.RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"partial:where", "partial:where is", "final:where is it"}));
    ASSERT_EQ(plugin->Calls().size(), 2u);
    EXPECT_EQ(plugin->Calls()[0].method, "SettingSpeechToText");
    EXPECT_EQ(plugin->Calls()[0].arguments, (std::vector<Speech::PluginArgument>{std::string("en-US")}));
    EXPECT_TRUE(plugin->Calls()[1].arguments.empty());
    EXPECT_FALSE(log.Contains("where")) << "the child's words stay out of the log";
}

TEST_F(SpeechToTextTest, ErrorCodesBecomeTheirTexts) {
    struct Case {
        const char* text;
        std::vector<std::string> heard;
    };
    // 7 and 3 have texts of their own, while 42 gets the general text but keeps its number. "six"
    // and "7.5" are not whole numbers, so no listener hears of them.
    for (const auto& c :
         {Case{"7", {"error:No match:7"}}, Case{"42", {"error:Didn't understand, please try again.:42"}},
          Case{"3", {"error:Audio recording error:3"}}, Case{"six", {}}, Case{"7.5", {}}}) {
        // The cases share one list, so it is emptied before each.
        heard.clear();
        ScriptedSpeechPlugin::Send({Recognition("onError", c.text)});
        loop.RunFrame();
        EXPECT_EQ(heard, c.heard) << c.text;
    }
    // Called directly, the bad code throws to the caller; sent as a plugin message above, the same
    // text did not stop the loop.
    EXPECT_THROW(stt.onError("six"), System::FormatException);
}

TEST_F(SpeechToTextTest, MessagesWithoutTheirExpectedTextCallNoListener) {
    std::vector<float> rms;
    std::vector<bool> permission;
    stt.onRmsChangedCallback.Add([&](float value) { rms.push_back(value); });
    stt.onRequestPermissionStatusCallback.Add([&](bool granted) { permission.push_back(granted); });
    // Direct calls need no loop frame. "loud" and the empty text are not numbers, so only 0.5
    // reaches the listener.
    for (const char* text : {"0.5", "loud", ""}) stt.onRmsChanged(text);
    for (const char* text : {"true", "True", "yes"}) stt.onRequestPermissionStatus(text);
    EXPECT_EQ(rms, std::vector<float>{0.5f});
    // Each permission text calls the listener, but only the exact lower-case "true" means granted;
    // "True" and "yes" arrive as false.
    EXPECT_EQ(permission, (std::vector<bool>{true, false, false}));
}

TEST_F(SpeechToTextTest, AFinalResultWithoutListenersLogsOnlyItsArrival) {
    // Removes the fixture's own listener, which would otherwise take the result.
    stt.onResultCallback.Clear();
    stt.onResults("hello");
    EXPECT_TRUE(log.Contains("[Assistant] On Results (in) "));
    EXPECT_FALSE(log.Contains("on result "));
}

TEST_F(SpeechToTextTest, StopRecordingCallsThePlugin) {
    stt.StopRecording();
    EXPECT_EQ(plugin->CallsOf("StopRecording").size(), 1u);
    EXPECT_TRUE(log.Contains("[Assistant] stop recording"));
}

}  // namespace
}  // namespace Services::TextSpeech
