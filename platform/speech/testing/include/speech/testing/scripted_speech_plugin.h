#pragma once
// A speech plugin that answers calls with scripted messages, for tests and runs without engines.
// Every call is recorded; a call whose method has replies queued sends the next set (posted like a
// real plugin's, so delivered on the main thread in a later frame's input phase).
//
//     auto plugin = std::make_shared<Speech::Testing::ScriptedSpeechPlugin>();
//     plugin->OnNextCall("OnSynthesizeSpeech", {Synthesis("onSynthesizeSpeech", path), Synthesis("onDone",
//     "")});
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "speech/speech_plugin.h"

namespace Speech::Testing {

struct PluginMessage {
    std::string objectName;
    std::string method;
    std::string text;
};

inline PluginMessage Recognition(std::string method, std::string text) {
    return {"SpeechToText", std::move(method), std::move(text)};
}
inline PluginMessage Synthesis(std::string method, std::string text) {
    return {"TextToSpeech", std::move(method), std::move(text)};
}

struct PluginCall {
    std::string method;
    std::vector<PluginArgument> arguments;
};

class ScriptedSpeechPlugin final : public ISpeechPlugin {
  public:
    void CallStatic(std::string_view method, std::span<const PluginArgument> arguments) override;

    // Queues the replies to one later call of `method`; sets queued for the same method are used
    // in order, and a call with none left answers nothing.
    void OnNextCall(std::string method, std::vector<PluginMessage> replies);
    // Sends at once, as a plugin does on its own (a recogniser hearing speech).
    static void Send(const std::vector<PluginMessage>& messages);

    std::vector<PluginCall> Calls() const;
    std::vector<PluginCall> CallsOf(std::string_view method) const;

  private:
    mutable std::mutex _lock;
    std::vector<PluginCall> _calls;
    std::map<std::string, std::deque<std::vector<PluginMessage>>, std::less<>> _replies;
};

}  // namespace Speech::Testing
