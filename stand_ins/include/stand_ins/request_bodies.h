#pragma once
// The request bodies of the stand-in user backend, read apart from the server so that each can be
// tried on its own. None of these throws.
#include <optional>
#include <string>
#include <string_view>

namespace StandIns::Bodies {

// An upload of the profile: a JSON object.
bool IsProfile(std::string_view body);

// The "code" text of an auth document {"code": ...}; none for any other body.
std::optional<std::string> AuthCode(std::string_view body);

// A code request {"account": name, "secret": text}; `secret` is empty when the body has none.
struct CodeRequest {
    std::string account;
    std::string secret;
};
// None for a body that is no JSON object or has no non-empty "account" text.
std::optional<CodeRequest> ParseCodeRequest(std::string_view body);

}  // namespace StandIns::Bodies
