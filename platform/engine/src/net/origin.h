#pragma once
#include <optional>
#include <string>

namespace Engine::Net::Detail {

// Scheme, host and port of an absolute URL, in lower case, the port filled in when it is the
// scheme's default; an IPv6 host keeps its brackets.
struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

std::optional<Origin> OriginOf(const std::string& address);

// Whether `host` is an address written out (IPv4, or IPv6 in brackets) rather than a name.
bool IsNumericHost(const std::string& host);

// Whether two absolute URLs share scheme, host (letter case ignored) and port, default ports
// filled in. An address that does not parse shares an origin with nothing.
bool SameOrigin(const std::string& a, const std::string& b);

}  // namespace Engine::Net::Detail
