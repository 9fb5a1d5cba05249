/*
 * Reduces a URL to scheme, host and port using libcurl's URL parser, so that two URLs can be
 * compared by origin. SameOrigin builds on OriginOf, which in turn reads each piece through Part.
 */
#include "net/origin.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "net/curl_global.h"

namespace Engine::Net::Detail {

namespace {

std::optional<std::string> Part(CURLU* url, CURLUPart part, unsigned flags) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, flags) != CURLUE_OK || !value) return std::nullopt;
    std::string text(value);
    // libcurl allocated the string, so it is copied and then released with curl_free.
    curl_free(value);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::optional<Origin> OriginOf(const std::string& address) {
    EnsureCurlInitialised();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return std::nullopt;
    auto scheme = Part(url.get(), CURLUPART_SCHEME, 0);
    auto host = Part(url.get(), CURLUPART_HOST, 0);
    // The flag supplies the scheme's port when the URL names none: an http URL without one yields
    // 80, equal to one that spells it out.
    auto port = Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port) return std::nullopt;
    return Origin{*scheme, *host, *port};
}

bool IsNumericHost(const std::string& host) {
    // Sized for IPv6, which also holds the shorter IPv4 form; just the parse result matters, not
    // the bytes.
    unsigned char buffer[sizeof(in6_addr)];
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        return ::inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), buffer) == 1;
    return ::inet_pton(AF_INET, host.c_str(), buffer) == 1;
}

bool SameOrigin(const std::string& a, const std::string& b) {
    auto first = OriginOf(a);
    auto second = OriginOf(b);
    return first && second && *first == *second;
}

}  // namespace Engine::Net::Detail
