/*
 * Checks web links and mail addresses and builds mailto links. IsSafeWebLink filters the raw text
 * first and then has libcurl parse it, since the parser accepts forms that are to be refused.
 * IsValidMailAddress splits at the single @ and checks both halves by length and character set;
 * MailtoLink builds on it and percent-encodes each part it inserts.
 */
#include "foundation/utils/link_checks.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace Utils::Links {

namespace {

bool IsControlOrSpace(unsigned char c) {
    return c <= 0x20 || c == 0x7f;
}

bool IsAsciiAlnum(unsigned char c) {
    // The range test keeps the result to ASCII even in a locale where higher bytes count as
    // letters.
    return c < 0x80 && std::isalnum(c);
}

bool IsUnreserved(unsigned char c) {
    return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool HasPart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    // An empty part counts as absent. libcurl allocates the string, so it is freed on either
    // result; curl_free takes null.
    const bool present = curl_url_get(url, part, &value, 0) == CURLUE_OK && value && *value;
    curl_free(value);
    return present;
}

bool IsValidLocalPart(std::string_view local) {
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.') return false;
    if (local.find("..") != std::string_view::npos) return false;
    return std::all_of(local.begin(), local.end(), [](unsigned char c) {
        return IsAsciiAlnum(c) || c == '.' || c == '_' || c == '+' || c == '-';
    });
}

bool IsValidLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(),
                       [](unsigned char c) { return IsAsciiAlnum(c) || c == '-'; });
}

bool IsValidDomain(std::string_view domain) {
    if (domain.size() > 253) return false;
    size_t labels = 0;
    while (true) {
        const auto dot = domain.find('.');
        // On the last label dot is npos and substr takes the rest. "mail.example.com" gives three
        // labels; "example.com." fails on the empty label after its last dot.
        if (!IsValidLabel(domain.substr(0, dot))) return false;
        ++labels;
        if (dot == std::string_view::npos) break;
        domain.remove_prefix(dot + 1);
    }
    // A single label such as "localhost" is refused.
    return labels >= 2;
}

}  // namespace

bool IsSafeWebLink(std::string_view url) {
    if (url.empty() ||
        std::any_of(url.begin(), url.end(), [](unsigned char c) { return IsControlOrSpace(c); }))
        return false;
    // The parser forgives "https:/host" and "https:///host"; a link we open is written out fully.
    constexpr std::string_view kPrefix = "https://";
    if (url.size() <= kPrefix.size() || url[kPrefix.size()] == '/' ||
        url.find('\\') != std::string_view::npos ||
        !std::equal(kPrefix.begin(), kPrefix.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return false;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return false;
    // A user name before the host ("https://trusted.example@elsewhere.example") hides where the
    // link really goes.
    return HasPart(parsed.get(), CURLUPART_HOST) && !HasPart(parsed.get(), CURLUPART_USER) &&
           !HasPart(parsed.get(), CURLUPART_PASSWORD);
}

bool IsValidMailAddress(std::string_view address) {
    if (address.size() > 254) return false;
    const auto at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
    return IsValidLocalPart(address.substr(0, at)) && IsValidDomain(address.substr(at + 1));
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: '/' is 0x2F and becomes "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::optional<std::string> MailtoLink(std::string_view address, std::string_view subject,
                                      std::string_view body) {
    if (!IsValidMailAddress(address)) return std::nullopt;
    // Control characters, line breaks among them, are refused in the subject; the body may hold
    // them and has them percent-encoded.
    if (std::any_of(subject.begin(), subject.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return std::nullopt;
    const auto at = address.find('@');
    std::string link =
        "mailto:" + PercentEncode(address.substr(0, at)) + "@" + PercentEncode(address.substr(at + 1));
    // The first field present follows '?' and the next '&', so a body without a subject gives
    // "?body=".
    char separator = '?';
    if (!subject.empty()) {
        link += separator + std::string("subject=") + PercentEncode(subject);
        separator = '&';
    }
    if (!body.empty()) link += separator + std::string("body=") + PercentEncode(body);
    return link;
}

}  // namespace Utils::Links
