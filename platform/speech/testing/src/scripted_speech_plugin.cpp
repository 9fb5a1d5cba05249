/*
 * Records each call and answers it with the next set of replies queued for its method. Calls may
 * come from several threads, so the record and the queues share one lock; replies travel through
 * SendPluginMessage like those of a real plugin.
 */
#include "speech/testing/scripted_speech_plugin.h"

namespace Speech::Testing {

void ScriptedSpeechPlugin::CallStatic(std::string_view method, std::span<const PluginArgument> arguments) {
    std::vector<PluginMessage> replies;
    {
        std::lock_guard guard(_lock);
        _calls.push_back({std::string(method), {arguments.begin(), arguments.end()}});
        // Each set is used once, in the order queued; without one, replies stays empty and nothing
        // is sent.
        if (auto found = _replies.find(method); found != _replies.end() && !found->second.empty()) {
            replies = std::move(found->second.front());
            found->second.pop_front();
        }
    }
    // Sent after the lock is released, so posting never happens while holding it.
    Send(replies);
}

void ScriptedSpeechPlugin::OnNextCall(std::string method, std::vector<PluginMessage> replies) {
    std::lock_guard guard(_lock);
    _replies[std::move(method)].push_back(std::move(replies));
}

void ScriptedSpeechPlugin::Send(const std::vector<PluginMessage>& messages) {
    for (const auto& message : messages) SendPluginMessage(message.objectName, message.method, message.text);
}

std::vector<PluginCall> ScriptedSpeechPlugin::Calls() const {
    std::lock_guard guard(_lock);
    // A copy, so the caller can read it while further calls are recorded.
    return _calls;
}

std::vector<PluginCall> ScriptedSpeechPlugin::CallsOf(std::string_view method) const {
    std::lock_guard guard(_lock);
    std::vector<PluginCall> found;
    for (const auto& call : _calls)
        if (call.method == method) found.push_back(call);
    return found;
}

}  // namespace Speech::Testing
