// Checks text from outside as the settings page does before opening it. Whatever the text, nothing
// throws; a web link taken starts "https://" and holds no space or control character; a mailto
// link built holds only unreserved characters, "%XX" escapes, one "@" in the address and the
// query's own "?", "&" and "=".
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/utils/link_checks.h"

namespace {

bool IsSafeMailtoCharacter(unsigned char c) {
    return (c < 0x80 && std::isalnum(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%' ||
           c == '@' || c == '?' || c == '&' || c == '=' || c == ':';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Utils::Links::IsSafeWebLink(text)) {
        std::string scheme(text.substr(0, 8));
        for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (scheme != "https://") std::abort();
        for (unsigned char c : text)
            if (c <= 0x20 || c == 0x7f) std::abort();
    }
    // The first line is the address, the second the subject, the rest the body.
    const auto firstBreak = text.find('\n');
    const auto address = text.substr(0, firstBreak);
    const auto rest = firstBreak == std::string_view::npos ? std::string_view() : text.substr(firstBreak + 1);
    const auto secondBreak = rest.find('\n');
    const auto subject = rest.substr(0, secondBreak);
    const auto body =
        secondBreak == std::string_view::npos ? std::string_view() : rest.substr(secondBreak + 1);
    if (auto link = Utils::Links::MailtoLink(address, subject, body)) {
        if (link->rfind("mailto:", 0) != 0 || !Utils::Links::IsValidMailAddress(address)) std::abort();
        for (unsigned char c : *link)
            if (!IsSafeMailtoCharacter(c)) std::abort();
        const auto query = link->find('?');
        const auto addressPart =
            std::string_view(*link).substr(7, query == std::string::npos ? std::string::npos : query - 7);
        if (addressPart.find('@') != addressPart.rfind('@')) std::abort();
    }
    return 0;
}
