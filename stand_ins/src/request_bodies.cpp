/*
 * Reads request bodies as JSON objects and hands back the texts asked for; malformed JSON gives an
 * empty result or false, not an exception.
 */
#include "stand_ins/request_bodies.h"

#include <exception>

#include "json/value.h"

namespace StandIns::Bodies {
namespace {

// A parse error and a value that is no object, such as a list, both end at the last return.
std::optional<Json::Value> Object(std::string_view body) {
    try {
        Json::Value value = Json::Parse(body);
        if (value.is_object()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// A member's text; none when absent or of another kind.
std::optional<std::string> Text(const Json::Value& object, const char* name) {
    const auto member = object.find(name);
    if (member == object.end() || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

}  // namespace

// No member is required, so {} passes.
bool IsProfile(std::string_view body) {
    return Object(body).has_value();
}

std::optional<std::string> AuthCode(std::string_view body) {
    const auto document = Object(body);
    return document ? Text(*document, "code") : std::nullopt;
}

std::optional<CodeRequest> ParseCodeRequest(std::string_view body) {
    const auto document = Object(body);
    if (!document) return std::nullopt;
    auto account = Text(*document, "account");
    if (!account || account->empty()) return std::nullopt;
    // Only the account must be there and not empty: {"account": "a", "secret": 5} is accepted with
    // an empty secret.
    return CodeRequest{std::move(*account), Text(*document, "secret").value_or(std::string())};
}

}  // namespace StandIns::Bodies
