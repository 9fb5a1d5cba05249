#pragma once
// Small text rules of HTTP headers.
#include <string_view>

namespace Engine::Net::Detail {

bool EqualsNoCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);
// A header name or method: one or more token characters.
bool IsToken(std::string_view text);
// A header value that cannot end the header early or smuggle another one in.
bool IsSafeHeaderValue(std::string_view text);

}  // namespace Engine::Net::Detail
