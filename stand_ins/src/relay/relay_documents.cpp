/*
 * Translates between the relay's JSON and its C++ types. ParseRequest is strict about the shape of
 * the document and its context but forgiving about other members, which fall back to a default
 * when missing or of the wrong type. WriteAnswer is the way back, from a finished Answer to the
 * response text. The functions between and after them supply what the back ends share: the last
 * input, a command as a tool call, and a token estimate.
 */
#include "stand_ins/relay_documents.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace StandIns::Relay {
namespace {

// A missing member and one of another type both give empty text: {"model": 5} reads like no model.
std::string Text(const Json::Value& object, std::string_view name) {
    const auto* member = Json::FindMemberIgnoreCase(object, name);
    return member && member->is_string() ? member->get<std::string>() : std::string();
}

// Needs a JSON true; the text "true" or the number 1 reads as false.
bool Flag(const Json::Value& object, std::string_view name) {
    const auto* member = Json::FindMemberIgnoreCase(object, name);
    return member && member->is_boolean() && member->get<bool>();
}

// An absent or null context is a valid empty conversation, while nullopt marks a malformed one and
// makes ParseRequest refuse the body. One entry that is not an object spoils the list, but an
// entry without a role is kept with an empty one.
std::optional<std::vector<Turn>> ReadContext(const Json::Value& document) {
    std::vector<Turn> turns;
    const auto* context = Json::FindMemberIgnoreCase(document, "context");
    if (!context || context->is_null()) return turns;
    if (!context->is_array()) return std::nullopt;
    for (const auto& entry : *context) {
        if (!entry.is_object()) return std::nullopt;
        turns.push_back({Text(entry, "role"), Text(entry, "content")});
    }
    return turns;
}

Json::Value WriteSuggestion(const Suggestion& suggestion) {
    Json::Value object{{"emoji", suggestion.emoji}, {"content", suggestion.content}};
    // Left out when there is none, so a reader can test for the member's presence.
    if (!suggestion.command.empty()) object["command"] = suggestion.command;
    return object;
}

// The arguments go out twice, as the text of the call and as the parsed value.
Json::Value WriteToolCall(const ToolCall& call) {
    return Json::Value{
        {"id", call.id},
        {"type", "function"},
        {"function",
         {{"name", call.name}, {"arguments", call.arguments}, {"parsed_arguments", call.parsedArguments}}}};
}

}  // namespace

std::optional<Request> ParseRequest(std::string_view body) {
    try {
        const Json::Value document = Json::Parse(body);
        if (!document.is_object()) return std::nullopt;
        auto context = ReadContext(document);
        if (!context) return std::nullopt;
        Request request;
        request.context = std::move(*context);
        request.contextSetup = Text(document, "contextSetup");
        request.toolsSetup = Text(document, "toolsSetup");
        request.model = Text(document, "model");
        // Entries that are not text are skipped: ["a", 1, "b"] gives a and b.
        if (const auto* agents = Json::FindMemberIgnoreCase(document, "agents"); agents && agents->is_array())
            for (const auto& agent : *agents)
                if (agent.is_string()) request.agents.push_back(agent.get<std::string>());
        request.generateTTS = Flag(document, "generateTTS");
        request.suggestionsSetup = Text(document, "suggestionsSetup");
        request.emotionSetup = Text(document, "emotionSetup");
        if (const auto* tts = Json::FindMemberIgnoreCase(document, "ttsParams"); tts && tts->is_object()) {
            request.voice = Text(*tts, "voice");
            // Without a numeric speed the request keeps the default its type gives it.
            if (const auto* speed = Json::FindMemberIgnoreCase(*tts, "speed"); speed && speed->is_number())
                request.speed = speed->get<float>();
        }
        request.langKey = Text(document, "langKey");
        request.requestKey = Text(document, "requestKey");
        return request;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Takes the last turn whatever its role. The view points into the request and is valid only while
// that lives and its context stays unchanged.
std::string_view LastInput(const Request& request) {
    return request.context.empty() ? std::string_view() : std::string_view(request.context.back().content);
}

// "Dancing" gives the id "call_Dancing". The argument text is dumped from the same object that is
// returned as the parsed form, so the two agree.
ToolCall CommandCall(std::string_view action) {
    Json::Value arguments{{std::string(ActionTypeMember), std::string(action)}};
    return {"call_" + std::string(action), std::string(CommandToolName), Json::Dump(arguments), arguments};
}

std::string WriteAnswer(const Answer& answer) {
    Json::Value suggestions = Json::Value::array();
    for (const auto& suggestion : answer.suggestions) suggestions.push_back(WriteSuggestion(suggestion));
    Json::Value tools = Json::Value::array();
    for (const auto& call : answer.tools) tools.push_back(WriteToolCall(call));
    // Added in 64 bits and capped when written: two counts of 2,000,000,000 would overflow 32
    // bits, and go out as 2,147,483,647.
    const std::int64_t total = std::int64_t{answer.inputTokens} + answer.outputTokens;
    const Json::Value document{{"entry",
                                {{"role", "assistant"},
                                 {"content", answer.content},
                                 {"emotion", answer.emotion},
                                 {"suggestions", std::move(suggestions)},
                                 {"tools", std::move(tools)}}},
                               {"clipUrl", answer.clipUrl},
                               {"inputTokens", answer.inputTokens},
                               {"outputTokens", answer.outputTokens},
                               {"totalTokensUsage", static_cast<std::int32_t>(std::min<std::int64_t>(
                                                        total, std::numeric_limits<std::int32_t>::max()))},
                               {"cost", 0.0}};
    return Json::Dump(document);
}

// Estimates one token for four bytes, rounded up: 5 bytes give (5 + 3) / 4 = 2. Bytes are counted,
// not letters, so "привет" with its 12 bytes gives 3. The cap keeps the result well within 32
// bits.
std::int32_t CountTokens(std::string_view text) {
    if (text.empty()) return 0;
    const auto count = (text.size() + 3) / 4;
    return static_cast<std::int32_t>(std::min<std::size_t>(count, 1'000'000));
}

}  // namespace StandIns::Relay
