/*
 * Turns a conversation into requests to a chat-completions server and the replies into the relay's
 * Answer. Forward asks first for the reply itself, offering the command tool, then asks separately
 * for an emotion and for suggestions when the request has instructions for them. Complete does one
 * such exchange and throws on whatever is not a usable completion; the readers above it pick
 * values out of loosely formed model output without throwing for bad content. The constructor
 * settles the address once, and later calls change no member.
 */
#include "relay_forwarder.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <limits>

#include "engine/exceptions.h"
#include "stand_ins/relay_pet.h"

namespace StandIns::Relay {
namespace {

// Also limits writing. Reading has its own limit from the settings, as a model may need much
// longer to answer.
constexpr std::chrono::seconds kConnectTimeout{5};

// A 4xx answer: the server took the request and refused it.
class Refused final : public System::Exception {
  public:
    using System::Exception::Exception;
};
constexpr std::array<std::string_view, 10> kEmotions{
    "Default", "Joy", "Sadness", "Thankfulness", "Anger", "Fear", "Disgust", "Surprise", "Love", "Boredom"};

// Describes the one function the model may call. Forward recognises a command by the same
// CommandToolName, and the enum holds the action names that the pet's own rules use.
Json::Value CommandTool() {
    return Json::Value{
        {"type", "function"},
        {"function",
         {{"name", std::string(CommandToolName)},
          {"description",
           "Runs an action of the app: Dancing when the child asks to dance, Customization when the child "
           "asks to dress up or change clothes, Tasks when the child asks for tasks or orders."},
          {"parameters",
           {{"type", "object"},
            {"properties",
             {{std::string(ActionTypeMember),
               {{"type", "string"}, {"enum", Json::Value::array({"Tasks", "Customization", "Dancing"})}}}}},
            {"required", Json::Value::array({std::string(ActionTypeMember)})}}}}}};
}

Json::Value Message(std::string_view role, std::string_view content) {
    return Json::Value{{"role", std::string(role)}, {"content", std::string(content)}};
}

std::string Text(const Json::Value& object, std::string_view name) {
    const auto* member = Json::FindMemberIgnoreCase(object, name);
    return member && member->is_string() ? member->get<std::string>() : std::string();
}

// Missing, fractional and negative counts become 0 and large ones are capped at the 32-bit
// maximum, so adding up the few replies of one answer cannot overflow 64 bits.
std::int64_t Count(const Json::Value& object, std::string_view name) {
    const auto* member = Json::FindMemberIgnoreCase(object, name);
    if (!member || !member->is_number_integer()) return 0;
    return std::clamp<std::int64_t>(member->get<std::int64_t>(), 0, std::numeric_limits<std::int32_t>::max());
}

ToolCall ReadToolCall(const Json::Value& call) {
    // The parsed arguments start as an empty object, so they are an object even when the call has
    // none.
    ToolCall tool{Text(call, "id"), {}, {}, Json::Value::object()};
    if (const auto* function = Json::FindMemberIgnoreCase(call, "function");
        function && function->is_object()) {
        tool.name = Text(*function, "name");
        const auto* arguments = Json::FindMemberIgnoreCase(*function, "arguments");
        if (arguments && arguments->is_string()) {
            tool.arguments = arguments->get<std::string>();
            try {
                auto parsed = Json::Parse(tool.arguments);
                // Text that is broken JSON, or JSON of another kind such as [1], stays in
                // `arguments` as it came, while the parsed form remains {}.
                if (parsed.is_object()) tool.parsedArguments = std::move(parsed);
            } catch (const std::exception&) {
            }
        } else if (arguments && arguments->is_object()) {  // Ollama writes an object
            tool.parsedArguments = *arguments;
            tool.arguments = Json::Dump(*arguments);
        }
    }
    return tool;
}

// The first of the known emotion names that `text` holds, "Default" without one.
std::string ReadEmotion(std::string_view text) {
    // The list's order decides, not the text's: "Love and Joy" gives "Joy". Case matters and part
    // of a word is enough, so "Joyful" gives "Joy" but "joy" gives "Default".
    for (const auto emotion : kEmotions)
        if (text.find(emotion) != std::string_view::npos) return std::string(emotion);
    return "Default";
}

// The first JSON array of objects with a "content" text in `text`; empty without one.
std::vector<Suggestion> ReadSuggestions(std::string_view text) {
    std::vector<Suggestion> suggestions;
    // Takes everything from the first '[' to the last ']', which drops the prose a model may write
    // around the array. Two separate arrays make one span that does not parse, and give no
    // suggestions. The comparison of the positions covers text such as "] [".
    const auto start = text.find('[');
    const auto end = text.rfind(']');
    if (start == std::string_view::npos || end == std::string_view::npos || end < start) return suggestions;
    try {
        const auto list = Json::Parse(text.substr(start, end - start + 1));
        if (!list.is_array()) return suggestions;
        for (const auto& item : list) {
            if (!item.is_object()) continue;
            Suggestion suggestion{Text(item, "emoji"), Text(item, "content"), Text(item, "command")};
            // An item without content is dropped, while a missing emoji or command just stays
            // empty.
            if (!suggestion.content.empty()) suggestions.push_back(std::move(suggestion));
        }
    } catch (const std::exception&) {
        suggestions.clear();
    }
    return suggestions;
}

}  // namespace

Forwarder::Forwarder(RelaySettings settings) : _settings(std::move(settings)) {
    // Refers to the member, since the parameter has been moved from.
    const std::string& url = _settings.completionsUrl;
    constexpr std::string_view scheme = "http://";
    // The search starts at index 7, behind the scheme's own slashes. A slash found exactly there
    // means the host is empty; none at all means there is no path to post to.
    const auto pathStart = url.find('/', scheme.size());
    if (!url.starts_with(scheme) || pathStart == std::string::npos || pathStart == scheme.size())
        throw System::Exception("completionsUrl must be http://host[:port]/path");
    _origin = url.substr(0, pathStart);
    _path = url.substr(pathStart);
}

Forwarder::Reply Forwarder::Complete(const Json::Value& messages, bool withTools) const {
    // Without streaming the whole completion arrives as one JSON body, which is what the parsing
    // below expects.
    Json::Value body{{"model", _settings.completionsModel}, {"messages", messages}, {"stream", false}};
    if (withTools) body["tools"] = Json::Value::array({CommandTool()});
    // A client of its own for each call, so simultaneous calls share no connection.
    httplib::Client client(_origin);
    client.set_connection_timeout(kConnectTimeout);
    client.set_read_timeout(_settings.completionsTimeout);
    client.set_write_timeout(kConnectTimeout);
    httplib::Headers headers;
    if (!_settings.completionsApiKey.empty())
        headers.emplace("Authorization", "Bearer " + _settings.completionsApiKey);
    const auto result = client.Post(_path, headers, Json::Dump(body), "application/json");
    if (!result)
        throw System::Exception("completions server unreachable: " + httplib::to_string(result.error()));
    const std::string status = "completions server answered " + std::to_string(result->status);
    // Kept apart from other failures so that Forward can try again without tools. Refused is still
    // a System::Exception, so callers that do not name it handle it like the rest.
    if (result->status >= 400 && result->status < 500) throw Refused(status);
    // Catches server errors and also redirects, which the client does not follow by default.
    if (result->status >= 300) throw System::Exception(status);
    Json::Value document;
    try {
        document = Json::Parse(result->body);
    } catch (const std::exception&) {
        throw System::Exception("completions server answered no JSON");
    }
    Reply reply;
    const auto* choices = Json::FindMemberIgnoreCase(document, "choices");
    if (!choices || !choices->is_array() || choices->empty() || !choices->front().is_object())
        throw System::Exception("completions answer has no choices");
    const auto* message = Json::FindMemberIgnoreCase(choices->front(), "message");
    if (!message || !message->is_object()) throw System::Exception("completions answer has no message");
    // A null content, as sent beside a tool call, reads as empty text; whether that is acceptable
    // is left to Forward.
    reply.content = Text(*message, "content");
    if (const auto* calls = Json::FindMemberIgnoreCase(*message, "tool_calls"); calls && calls->is_array())
        for (const auto& call : *calls)
            if (call.is_object()) reply.tools.push_back(ReadToolCall(call));
    if (const auto* usage = Json::FindMemberIgnoreCase(document, "usage"); usage && usage->is_object()) {
        reply.inputTokens = Count(*usage, "prompt_tokens");
        reply.outputTokens = Count(*usage, "completion_tokens");
    }
    return reply;
}

Answer Forwarder::Forward(const Request& request) const {
    Json::Value messages = Json::Value::array();
    // Both setup texts go into one system message, joined by a line break when both are present.
    // With neither, no system message is sent.
    std::string setup = request.contextSetup;
    if (!request.toolsSetup.empty()) setup += (setup.empty() ? "" : "\n") + request.toolsSetup;
    if (!setup.empty()) messages.push_back(Message("system", setup));
    // The turns keep their order, and one without a role is sent as the user's.
    for (const auto& turn : request.context)
        messages.push_back(Message(turn.role.empty() ? "user" : turn.role, turn.content));

    Reply reply;
    try {
        // Only a refusal leads to the second try. An unreachable server or a 5xx leaves Forward at
        // once, and so does a refusal of the second try.
        reply = Complete(messages, true);
    } catch (const Refused&) {
        // Servers and models without tool support refuse the whole request; the pet then talks
        // without commands.
        reply = Complete(messages, false);
    }
    // Must be worked out before reply.tools is moved into the answer below.
    const bool hasCommand = std::any_of(reply.tools.begin(), reply.tools.end(),
                                        [](const ToolCall& call) { return call.name == CommandToolName; });
    const std::string language = AnswerLanguage(LastInput(request), request.langKey);
    // A command without text is a valid reply and gets a short phrase in the answer's language,
    // which also gives the extra questions something to work on. Without text or command there is
    // nothing to answer with.
    if (reply.content.empty() && !hasCommand) throw System::Exception("completions answer has no text");
    if (reply.content.empty()) reply.content = language == "ru" ? "Поехали!" : "Let's go!";

    Answer answer{reply.content, "Default", {}, std::move(reply.tools), {}, 0, 0};
    std::int64_t input = reply.inputTokens, output = reply.outputTokens;
    // Puts the instruction as the system message and the finished reply as the user's, without the
    // earlier conversation. Its tokens join the totals, and an exception from it ends Forward too.
    const auto ask = [&](const std::string& instruction) {
        auto extra = Complete(
            Json::Value::array({Message("system", instruction), Message("user", answer.content)}), false);
        input += extra.inputTokens;
        output += extra.outputTokens;
        return extra.content;
    };
    if (!request.emotionSetup.empty()) answer.emotion = ReadEmotion(ask(request.emotionSetup));
    if (!request.suggestionsSetup.empty())
        answer.suggestions = ReadSuggestions(ask(request.suggestionsSetup));
    // Covers suggestions that were not asked for as well as a list that could not be read.
    if (answer.suggestions.empty()) answer.suggestions = PetSuggestions(language);
    if (answer.suggestions.size() > 3) answer.suggestions.resize(3);
    // Half the 32-bit maximum for each count keeps their sum in range: 1,073,741,823 twice is
    // 2,147,483,646.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max() / 2;
    answer.inputTokens = static_cast<std::int32_t>(std::min(input, most));
    answer.outputTokens = static_cast<std::int32_t>(std::min(output, most));
    // A sum of zero means the server reported no usage. The estimate then covers the last input
    // and the reply, not the earlier turns.
    if (answer.inputTokens + answer.outputTokens == 0) {
        answer.inputTokens = CountTokens(LastInput(request));
        answer.outputTokens = CountTokens(answer.content);
    }
    return answer;
}

}  // namespace StandIns::Relay
