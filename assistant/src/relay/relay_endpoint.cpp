/*
 * Builds the relay settings from the app settings and judges addresses against them. ParseOrigin
 * is the base of it all: it reduces a URL to a lower-case scheme, a lower-case host and a port, or
 * to nothing when the form is not accepted. CheckRelayAddress applies the https and host rules to
 * the relay's address and throws when one is broken, while ResolveClipAddress returns nothing for
 * a clip it does not accept. Hosts and list items are lowered before they are stored, so the
 * comparisons can be plain string equality.
 */
#include "assistant/relay/relay_endpoint.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Services::TextSpeech {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Blank items vanish and the rest are lowered: " A.com, ,b.com" gives "a.com" and "b.com". Spaces
// are the one kind of padding trimmed.
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    while (!text.empty()) {
        auto comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (!item.empty()) items.push_back(Lower(item));
        // The last item has no comma after it. Without this break, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would never end.
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return items;
}

bool Contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

RelaySettings RelaySettings::FromAppSettings(const Engine::AppSettings& settings) {
    RelaySettings relay;
    if (settings.Has(Engine::SettingKeys::RelayApiKey))
        relay.apiKey = settings.GetString(Engine::SettingKeys::RelayApiKey);
    if (settings.Has(RelaySettingKeys::AllowedHosts))
        for (auto& host : SplitList(settings.GetString(RelaySettingKeys::AllowedHosts)))
            if (!Contains(relay.allowedHosts, host)) relay.allowedHosts.push_back(std::move(host));
    // The configured relay's own host joins the allowed hosts, so it need not be listed a second
    // time. An address ParseOrigin rejects adds nothing.
    if (settings.Has(Engine::SettingKeys::RelayUrl))
        if (auto origin = ParseOrigin(settings.GetString(Engine::SettingKeys::RelayUrl)))
            if (!Contains(relay.allowedHosts, origin->host)) relay.allowedHosts.push_back(origin->host);
    if (settings.Has(RelaySettingKeys::ClipOrigins))
        relay.clipOrigins = SplitList(settings.GetString(RelaySettingKeys::ClipOrigins));
    if (settings.Has(RelaySettingKeys::TimeoutSeconds)) {
        int seconds = settings.GetInt(RelaySettingKeys::TimeoutSeconds);
        // Zero or a negative number leaves the default timeout in place.
        if (seconds > 0) relay.timeout = std::chrono::seconds(seconds);
    }
    return relay;
}

// Expects a host as ParseOrigin returns it: lower-case and, for IPv6, without its brackets.
bool IsLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

std::optional<UrlOrigin> ParseOrigin(std::string_view url) {
    auto separator = url.find("://");
    if (separator == std::string_view::npos) return std::nullopt;
    UrlOrigin origin;
    origin.scheme = Lower(url.substr(0, separator));
    if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
    std::string_view rest = url.substr(separator + 3);
    // With no path, query or fragment, find_first_of gives npos and substr takes the whole rest.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A user part before '@' would otherwise be read as part of the host or port.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // IPv6 hosts hold colons themselves, so the brackets mark where the host ends:
        // "[::1]:8080" gives the host "::1" and the port text "8080".
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '_')) return std::nullopt;
    origin.host = Lower(host);
    // Filling in the scheme's port makes an https host with no port equal to the same host with
    // 443. A bare trailing colon counts as no port.
    if (port.empty()) {
        origin.port = origin.scheme == "https" ? 443 : 80;
    } else {
        unsigned value = 0;
        auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first character that is no digit, so "80x" would pass as 80
        // without the check on end. The range check also makes the narrowing to 16 bits lossless.
        if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return std::nullopt;
        origin.port = static_cast<std::uint16_t>(value);
    }
    return origin;
}

UrlOrigin CheckRelayAddress(std::string_view baseUrl, const RelaySettings& settings) {
    auto origin = ParseOrigin(baseUrl);
    if (!origin) throw RelayAddressException("The relay address is no http(s) address");
    // Plain http is accepted for a loopback host alone, but that host must still be among the
    // allowed ones below.
    if (origin->scheme != "https" && !IsLoopbackHost(origin->host))
        throw RelayAddressException("The relay address must use https away from this machine");
    if (!Contains(settings.allowedHosts, origin->host))
        throw RelayAddressException("The relay address names a host outside the allowed relay hosts");
    return *origin;
}

// The flag in the result is true for a clip on the relay's own origin and false for one on a
// configured clip origin.
std::optional<ClipAddress> ResolveClipAddress(std::string_view clipUrl, std::string_view relayBase,
                                              const RelaySettings& settings) {
    auto relay = ParseOrigin(relayBase);
    if (!relay || clipUrl.empty()) return std::nullopt;
    if (clipUrl.starts_with('/')) {
        if (clipUrl.starts_with("//")) return std::nullopt;  // a host of its own in disguise
        std::string_view base = relayBase;
        // Joins with a single slash: a base ending in "/api/" and the clip "/a.wav" end in
        // "/api/a.wav". The base keeps its path.
        if (base.ends_with('/')) base.remove_suffix(1);
        return ClipAddress{std::string(base) + std::string(clipUrl), true};
    }
    auto origin = ParseOrigin(clipUrl);
    if (!origin) return std::nullopt;
    if (*origin == *relay) return ClipAddress{std::string(clipUrl), true};
    // An entry that is no valid origin parses to nothing and so cannot match, as origin holds a
    // value here.
    for (const auto& allowed : settings.clipOrigins)
        if (ParseOrigin(allowed) == origin) return ClipAddress{std::string(clipUrl), false};
    return std::nullopt;
}

}  // namespace Services::TextSpeech
