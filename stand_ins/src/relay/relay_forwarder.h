#pragma once
// The relay's second back end: the conversation goes to an OpenAI-compatible chat-completions
// server (a local llama.cpp server or Ollama), and its reply, with an emotion and suggestions
// asked of the same model, comes back as the relay's answer.
#include "stand_ins/relay_documents.h"
#include "stand_ins/relay_settings.h"

namespace StandIns::Relay {

class Forwarder {
  public:
    // Throws System::Exception for an address that is not "http://host[:port]/path".
    explicit Forwarder(RelaySettings settings);

    // Throws System::Exception when the server cannot be reached or answers with no text and no
    // command; the message never holds conversation text.
    Answer Forward(const Request& request) const;

  private:
    struct Reply {
        std::string content;
        std::vector<ToolCall> tools;
        std::int64_t inputTokens = 0;
        std::int64_t outputTokens = 0;
    };
    Reply Complete(const Json::Value& messages, bool withTools) const;

    RelaySettings _settings;
    std::string _origin;
    std::string _path;
};

}  // namespace StandIns::Relay
