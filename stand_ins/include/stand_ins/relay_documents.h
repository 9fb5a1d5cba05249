#pragma once
// What crosses the chat relay's wire, from the relay's side: the two request documents the app
// posts (read leniently: member names in any case, unknown members ignored) and the answer
// document it reads back. None of these throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace StandIns::Relay {

// The tool that carries a command, and the member of its arguments that names the action.
inline constexpr std::string_view CommandToolName = "command";
inline constexpr std::string_view ActionTypeMember = "action_type";

struct Turn {
    std::string role;  // "user", "assistant" or "system"
    std::string content;
};

// A conversation request ("gpt-assistant") or a cacheable one-off request
// ("cached-gpt-assistant"); the members that only one of them has are empty in the other.
struct Request {
    std::vector<Turn> context;
    std::string contextSetup;
    std::string toolsSetup;
    std::string model;
    std::vector<std::string> agents;
    bool generateTTS = false;
    std::string suggestionsSetup;
    std::string emotionSetup;
    std::string voice;
    float speed = 1.0f;
    std::string langKey;
    std::string requestKey;
};

// None for a body that is no JSON object or whose "context" is not a list of entries.
std::optional<Request> ParseRequest(std::string_view body);

// The text the answer is to react to: the last entry's content, empty without entries.
std::string_view LastInput(const Request& request);

struct Suggestion {
    std::string emoji;
    std::string content;
    std::string command;  // an action name; empty for a plain reply (then not written)
};

struct ToolCall {
    std::string id;
    std::string name;
    std::string arguments;  // as the model wrote it
    Json::Value parsedArguments = Json::Value::object();
};

// A "command" tool call that names `action` ("Tasks", "Customization", "Dancing").
ToolCall CommandCall(std::string_view action);

struct Answer {
    std::string content;
    std::string emotion;
    std::vector<Suggestion> suggestions;
    std::vector<ToolCall> tools;
    std::string clipUrl;
    std::int32_t inputTokens = 0;
    std::int32_t outputTokens = 0;
};

// The answer document: {"entry": {"role", "content", "emotion", "suggestions", "tools"},
// "clipUrl", "inputTokens", "outputTokens", "totalTokensUsage", "cost"}, compact.
std::string WriteAnswer(const Answer& answer);

// A rough token count of a text (a token per four bytes, at least one for a non-empty text).
std::int32_t CountTokens(std::string_view text);

}  // namespace StandIns::Relay
