/*
 * Turns request bodies into the relay's JSON and the relay's JSON back into typed answers, and
 * builds the text key of a request. Encoding goes from the two EncodeRequest overloads down
 * through shared helpers for context, agents and speech parameters. Decoding starts in
 * DecodeResponse and reads members through small typed readers, which treat a missing or null
 * member as empty and a member of the wrong type as an error. Those errors leave as
 * InvalidRelayReplyException, and the suggestion decoders are also used on their own by the
 * scanner of answer texts.
 */
#include "assistant/relay/relay_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string_view>

#include "json/checked_get.h"

namespace Services::TextSpeech {
namespace {

// The float's shortest decimal form as a double, so 0.7f is written 0.7 and not 0.699999988.
double AsWrittenDecimal(float value) {
    // A float's shortest form is far shorter than 32 characters, which leaves room for the
    // terminator that to_chars does not write and strtod needs.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc()) return value;
    *end = '\0';
    return std::strtod(text, nullptr);
}

Json::Value EncodeEntry(const ApiContextEntry& entry) {
    Json::Value suggestions = Json::Value::array();
    // Just the number of suggestions is sent, not their contents: three suggestions become
    // [{},{},{}].
    for (std::size_t i = 0; i < entry.suggestions.size(); ++i) suggestions.push_back(Json::Value::object());
    Json::Value tools = Json::Value::array();
    // A tool call is sent back by its id alone; its function and arguments stay here.
    for (const auto& tool : entry.tools) tools.push_back({{"id", tool.id}});
    return {{"role", entry.role},
            {"content", entry.content.value_or("")},
            {"emotion", entry.emotion},
            {"suggestions", std::move(suggestions)},
            {"tools", std::move(tools)}};
}

Json::Value EncodeContext(const std::vector<ApiContextEntry>& context) {
    Json::Value list = Json::Value::array();
    for (const auto& entry : context) list.push_back(EncodeEntry(entry));
    return list;
}

Json::Value EncodeTts(const GenerateTTSParameters& tts) {
    return {{"voice", tts.voice}, {"speed", AsWrittenDecimal(tts.speed)}};
}

Json::Value EncodeAgents(const std::vector<std::string>& agents) {
    Json::Value list = Json::Value::array();
    for (const auto& agent : agents) list.push_back(agent);
    return list;
}

// Being noreturn, it lets Number end in its catch block without a return value.
[[noreturn]] void Malformed(std::string_view what) {
    throw InvalidRelayReplyException("The relay's answer is malformed: " + std::string(what));
}

// A member by any letter case; null ones count as missing.
const Json::Value* Member(const Json::Value& object, std::string_view name) {
    const Json::Value* found = Json::FindMemberIgnoreCase(object, name);
    return found && !found->is_null() ? found : nullptr;
}

// Keeps absent and empty apart: a missing or null member gives nothing, "" gives an empty string,
// and a number or object throws.
std::optional<std::string> OptionalString(const Json::Value& object, std::string_view name) {
    const Json::Value* member = Member(object, name);
    if (!member) return std::nullopt;
    if (!member->is_string()) Malformed(std::string(name) + " is no text");
    return member->get<std::string>();
}

std::string String(const Json::Value& object, std::string_view name) {
    return OptionalString(object, name).value_or("");
}

// A missing member reads as zero. A value that GetChecked refuses for T becomes a malformed-answer
// error, so callers have one exception type to deal with.
template <class T>
T Number(const Json::Value& object, std::string_view name) {
    const Json::Value* member = Member(object, name);
    if (!member) return T{};
    if (!member->is_number()) Malformed(std::string(name) + " is no number");
    try {
        return Json::GetChecked<T>(*member);
    } catch (const std::exception&) {
        Malformed(std::string(name) + " is out of range");
    }
}

// The pointer leads into the parsed document, so it must not outlive that document. Null means the
// member is missing.
const Json::Value* Object(const Json::Value& object, std::string_view name) {
    const Json::Value* member = Member(object, name);
    if (member && !member->is_object()) Malformed(std::string(name) + " is no object");
    return member;
}

const Json::Value* Array(const Json::Value& object, std::string_view name) {
    const Json::Value* member = Member(object, name);
    if (member && !member->is_array()) Malformed(std::string(name) + " is no array");
    return member;
}

ToolCall DecodeTool(const Json::Value& object) {
    if (!object.is_object()) Malformed("a tool call is no object");
    ToolCall tool;
    tool.id = String(object, "id");
    // Without a "function" member the tool's function stays unset, which differs from a function
    // with an empty name.
    if (const Json::Value* function = Object(object, "function")) {
        FunctionCall call;
        call.name = String(*function, "name");
        call.arguments = String(*function, "arguments");
        if (const Json::Value* parsed = Object(*function, "parsed_arguments")) call.parsedArguments = *parsed;
        tool.function = std::move(call);
    }
    return tool;
}

// Does not check that it was given an object; DecodeResponse makes sure of that through Object.
// Null tools are skipped, while other elements that are no objects make the whole answer
// malformed.
ApiContextEntry DecodeEntry(const Json::Value& object) {
    ApiContextEntry entry;
    entry.role = String(object, "role");
    entry.content = OptionalString(object, "content");
    entry.emotion = String(object, "emotion");
    if (const Json::Value* suggestions = Array(object, "suggestions"))
        entry.suggestions = DecodeSuggestions(*suggestions);
    if (const Json::Value* tools = Array(object, "tools"))
        for (const auto& tool : *tools)
            if (!tool.is_null()) entry.tools.push_back(DecodeTool(tool));
    return entry;
}

}  // namespace

std::string EncodeRequest(const ApiRequestBody& body) {
    Json::Value json = {{"context", EncodeContext(body.context)},
                        {"contextSetup", body.contextSetup},
                        {"toolsSetup", body.toolsSetup},
                        {"model", body.model},
                        {"agents", EncodeAgents(body.agents)},
                        {"generateTTS", body.generateTTS},
                        {"suggestionsSetup", body.suggestionsSetup},
                        {"emotionSetup", body.emotionSetup},
                        {"streamTTS", body.streamTTS},
                        {"ttsParams", EncodeTts(body.ttsParams)}};
    return Json::Dump(json);
}

// Sends the same fields as the overload above plus appName, requestKey and langKey. A field added
// to one body usually has to be considered for the other, as the two lists are written out
// separately.
std::string EncodeRequest(const CachedApiRequestBody& body) {
    Json::Value json = {{"context", EncodeContext(body.context)},
                        {"contextSetup", body.contextSetup},
                        {"suggestionsSetup", body.suggestionsSetup},
                        {"emotionSetup", body.emotionSetup},
                        {"ttsParams", EncodeTts(body.ttsParams)},
                        {"toolsSetup", body.toolsSetup},
                        {"model", body.model},
                        {"appName", body.appName},
                        {"agents", EncodeAgents(body.agents)},
                        {"requestKey", body.requestKey},
                        {"langKey", body.langKey},
                        {"generateTTS", body.generateTTS},
                        {"streamTTS", body.streamTTS}};
    return Json::Dump(json);
}

// Throws for anything but an object, and ScanSuggestions relies on that to mark a brace group as
// malformed.
Suggestion DecodeSuggestion(const Json::Value& object) {
    if (!object.is_object()) Malformed("a suggestion is no object");
    return {String(object, "emoji"), String(object, "content"), OptionalString(object, "command")};
}

// Null elements are dropped, but a single element of another wrong kind rejects the whole array.
std::vector<Suggestion> DecodeSuggestions(const Json::Value& array) {
    if (!array.is_array()) Malformed("the suggestions are no array");
    std::vector<Suggestion> suggestions;
    for (const auto& element : array)
        if (!element.is_null()) suggestions.push_back(DecodeSuggestion(element));
    return suggestions;
}

ApiResponseBody DecodeResponse(std::string_view text) {
    Json::Value json;
    try {
        // Parser errors are translated here, so a caller sees the same exception type for broken
        // JSON as for a wrong structure.
        json = Json::Parse(text);
    } catch (const std::exception& error) {
        throw InvalidRelayReplyException(std::string("The relay's answer is no JSON: ") + error.what());
    }
    if (!json.is_object()) Malformed("no object");
    ApiResponseBody body;
    if (const Json::Value* entry = Object(json, "entry")) body.entry = DecodeEntry(*entry);
    body.clipUrl = String(json, "clipUrl");
    body.inputTokens = Number<std::int32_t>(json, "inputTokens");
    body.outputTokens = Number<std::int32_t>(json, "outputTokens");
    body.totalTokensUsage = Number<std::int32_t>(json, "totalTokensUsage");
    const double cost = Number<double>(json, "cost");
    // Written as a negated "<=" so that NaN, which fails every such comparison, is refused too. It
    // must come before the cast, because converting a double beyond float's range is undefined.
    if (!(std::fabs(cost) <= std::numeric_limits<float>::max())) Malformed("cost is out of range");
    body.cost = static_cast<float>(cost);
    // A missing total was read as 0 and passes; a negative one or one above MaxTokensPerAnswer
    // rejects the answer.
    if (body.totalTokensUsage < 0 || body.totalTokensUsage > MaxTokensPerAnswer)
        Malformed("totalTokensUsage " + std::to_string(body.totalTokensUsage) + " is no possible cost");
    return body;
}

// Joins the language key, a ';' and the escaped input: "en" and "Hi, Bob?" give "en;Hi%2c+Bob%3f".
// The language key is copied unescaped.
std::string MakeRequestKey(std::string_view langKey, std::string_view input) {
    static constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key(langKey);
    key += ';';
    for (char c : input) {
        // A plain char may be negative for bytes above 127, which would break the range test and
        // the hex index. As an unsigned byte, 0xC3 becomes "%c3".
        auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            // A literal '+' is in the escaped set and becomes "%2b", so it stays distinct from a
            // space.
            key += '+';
        } else if (byte < 32 || byte > 126 || kEscaped.find(c) != std::string_view::npos) {
            key += '%';
            key += kHex[byte >> 4];
            key += kHex[byte & 15];
        } else {
            key += c;
        }
    }
    return key;
}

}  // namespace Services::TextSpeech
