#pragma once
// The documents that cross the wire to the chat relay, and the answer record the app consumes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assistant/assistant_command.h"
#include "json/value.h"

namespace Services::TextSpeech {

inline constexpr const char* APIURL = "gpt-assistant";
inline constexpr const char* CACHED_APIURL = "cached-gpt-assistant";
inline constexpr const char* AppName = "mooble-prettle";

struct CommandFunctionData {
    static constexpr const char* Name = "command";
    static constexpr const char* ActionType = "action_type";
};

// Read from answers only: requests write each suggestion as {}.
struct Suggestion {
    std::string Emoji;
    std::string Content;
    std::optional<std::string> Command;  // an action name; none for a plain reply
    bool operator==(const Suggestion&) const = default;
};

struct FunctionCall {
    std::string name;
    std::string arguments;  // as the model wrote it; never parsed here
    std::optional<Json::Value> parsedArguments;
};

struct ToolCall {
    std::string id;
    std::optional<FunctionCall> function;  // requests carry the id alone
};

struct ApiContextEntry {
    std::string role;
    std::optional<std::string> content;  // none when an answer carried no "content"
    std::string emotion;
    std::vector<Suggestion> suggestions;
    std::vector<ToolCall> tools;

    ::AssistantCommand GetAssistantCommandFunctionCall() const;
};

struct GenerateTTSParameters {
    std::string voice;
    float speed = 0;
};

struct ApiRequestBody {
    std::vector<ApiContextEntry> context;
    std::string contextSetup;
    std::string toolsSetup;
    std::string model;
    std::vector<std::string> agents;
    bool generateTTS = false;
    std::string suggestionsSetup;
    std::string emotionSetup;
    bool streamTTS = false;
    GenerateTTSParameters ttsParams;
};

struct CachedApiRequestBody {
    std::vector<ApiContextEntry> context;  // one "system" entry
    std::string contextSetup;
    std::string suggestionsSetup;
    std::string emotionSetup;
    GenerateTTSParameters ttsParams;
    std::string toolsSetup;
    std::string model;
    std::string appName = AppName;
    std::vector<std::string> agents;
    std::string requestKey;
    std::string langKey;
    bool generateTTS = false;
    bool streamTTS = true;
};

struct ApiResponseBody {
    ApiContextEntry entry;
    std::string clipUrl;
    std::int32_t inputTokens = 0;
    std::int32_t outputTokens = 0;
    std::int32_t totalTokensUsage = 0;
    float cost = 0;
};

// The pet's answer as the rest of the app sees it.
class Response {
  public:
    Response() = default;
    Response(std::string content, std::vector<Suggestion> suggestions, std::string clipPath,
             std::string emotion, ::AssistantCommand assistantCommand);
    virtual ~Response() = default;

    Response Copy() const { return *this; }

    std::string Content;
    std::string Emotion;
    std::vector<Suggestion> Suggestions;
    ::AssistantCommand AssistantCommand = ::AssistantCommand::None;
    std::string ClipPath;
};

}  // namespace Services::TextSpeech
