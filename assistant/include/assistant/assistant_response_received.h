#pragma once
// Fired by the chat screen after each processed answer; declared by the assistant service's
// installer with optional subscribers.
namespace Services::TextSpeech {

struct AssistantResponseReceived {
    explicit AssistantResponseReceived(int responseCount) : responseCount(responseCount) {}
    // The reply count kept in the profile ("ASSISTANT/RESPONSE_COUNT").
    int responseCount;
};

}  // namespace Services::TextSpeech
