#pragma once
// Where the relay may be and where its key may go. The relay's address can come from remote
// configuration and clip addresses come from the relay's answers, so neither is trusted: the
// address must be http(s) (https away from loopback) on an allowed host, and the key goes only to
// the relay's own origin.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/exceptions.h"
#include "engine/storage/app_settings.h"

namespace Services::TextSpeech {

namespace RelaySettingKeys {
// Comma-separated host names the relay address may name, beside the host of "relayUrl".
inline constexpr std::string_view AllowedHosts = "relayAllowedHosts";
// Comma-separated origins ("https://cdn.example") clips may come from without the key.
inline constexpr std::string_view ClipOrigins = "relayClipOrigins";
// The longest a request to the relay may take, in seconds of real time.
inline constexpr std::string_view TimeoutSeconds = "relayTimeoutSeconds";
}  // namespace RelaySettingKeys

struct RelaySettings {
    static constexpr std::chrono::seconds DefaultTimeout{20};

    std::string apiKey;  // never logged; empty unless the deployment sets one
    std::vector<std::string> allowedHosts{"127.0.0.1", "localhost"};
    std::vector<std::string> clipOrigins;
    std::chrono::milliseconds timeout = DefaultTimeout;

    // The key, the allowed hosts (the host of "relayUrl" always among them), the clip origins and
    // the time-out of the deployment settings.
    static RelaySettings FromAppSettings(const Engine::AppSettings& settings);
};

// Scheme and host in lower case, the port always written out.
struct UrlOrigin {
    std::string scheme;
    std::string host;  // IPv6 literals without brackets
    std::uint16_t port = 0;
    bool operator==(const UrlOrigin&) const = default;
};

// The origin of an absolute http(s) address; none for anything else (other schemes, user
// information, bad ports, no host).
std::optional<UrlOrigin> ParseOrigin(std::string_view url);
bool IsLoopbackHost(std::string_view host);

class RelayAddressException : public System::ArgumentException {
  public:
    using System::ArgumentException::ArgumentException;
};

// Throws RelayAddressException naming the reason (not the address) for one the app must not use.
UrlOrigin CheckRelayAddress(std::string_view baseUrl, const RelaySettings& settings);

struct ClipAddress {
    std::string url;
    bool attachKey = false;
};

// Where to fetch a reply's clip: a path starting with "/" is joined to the relay base; an
// absolute address is taken only from the relay's origin (with the key) or an allowed clip
// origin (without it). None for anything else.
std::optional<ClipAddress> ResolveClipAddress(std::string_view clipUrl, std::string_view relayBase,
                                              const RelaySettings& settings);

}  // namespace Services::TextSpeech
