#pragma once
// Checks for addresses that arrive from outside (remote configuration, servers) before anything
// opens them: a child's device must never be sent to a page or mail client we did not mean.
#include <optional>
#include <string>
#include <string_view>

namespace Utils::Links {

// An absolute https address with a host, no user or password before the host, and no spaces or
// control characters. Anything else (http, javascript:, file:, relative paths) is refused.
bool IsSafeWebLink(std::string_view url);

// One "@" between a local part of letters, digits and ". _ + -" (no leading, trailing or doubled
// dots) and a domain of at least two dot-separated labels of letters, digits and inner hyphens.
bool IsValidMailAddress(std::string_view address);

// Bytes outside the unreserved set (letters, digits, "-._~") written as %XX.
std::string PercentEncode(std::string_view text);

// "mailto:" + the address, with "?subject=" and "&body=" when given, every part percent-encoded.
// None when the address is not valid or the subject holds a control character (a line break
// there would start a new mail header).
std::optional<std::string> MailtoLink(std::string_view address, std::string_view subject = {},
                                      std::string_view body = {});

}  // namespace Utils::Links
