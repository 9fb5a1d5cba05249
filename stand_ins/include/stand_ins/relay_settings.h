#pragma once
// Settings of the stand-in chat relay, read from a JSON file of its own (the program's
// --relay-settings), never from the command line, so that the keys stay out of process lists:
//   {"relayApiKey": "...", "completionsUrl": "http://127.0.0.1:8080/v1/chat/completions",
//    "completionsModel": "...", "completionsApiKey": "..."}
// Every member may be missing. Without a relay key the relay refuses every call: a relay that
// answered anyone would let any local program spend the model behind it.
#include <chrono>
#include <filesystem>
#include <string>

namespace StandIns {

struct RelaySettings {
    // The "x-api-key" the relay accepts; empty: none.
    std::string apiKey;
    // An OpenAI-compatible chat-completions address (http only) and model; when both are set the
    // relay forwards the conversation there instead of answering with its own rule-based pet.
    std::string completionsUrl;
    std::string completionsModel;
    // Sent as "Authorization: Bearer ..." to the completions server when set.
    std::string completionsApiKey;
    std::chrono::milliseconds completionsTimeout{60'000};
};

// Throws System::Exception naming the file when it cannot be read or is no JSON object of texts.
RelaySettings LoadRelaySettings(const std::filesystem::path& file);

}  // namespace StandIns
