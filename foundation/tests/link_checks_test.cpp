/*
 * Runs tables of inputs through three functions: one decides whether a web link may be opened, one
 * whether a mail address is acceptable, and one builds a mailto link from an address, a subject
 * and a body. They share no state here and need no order of calls. MailtoLink refuses by returning
 * nullopt.
 */
#include "foundation/utils/link_checks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Utils::Links::IsSafeWebLink;
using Utils::Links::IsValidMailAddress;
using Utils::Links::MailtoLink;

TEST(LinkChecks, WebLinksOpenOnlyWhenHttpsWithAHost) {
    struct Case {
        const char* url;
        bool safe;
    };
    const Case cases[] = {
        {"https://example.com/terms", true},
        {"HTTPS://Example.com/privacy?lang=en#top", true},
        {"https://example.com:8443/", true},
        {"http://example.com/terms", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:help@example.com", false},
        {"intent://example.com#Intent;end", false},
        {"/terms", false},
        {"example.com/terms", false},
        {"https://", false},
        {"https:///path", false},
        {"https:/example.com", false},
        {"https:\\\\example.com", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\r\nX: y", false},
        {" https://example.com/", false},
        {"https://trusted.example@elsewhere.example/", false},
        {"https://user:pw@example.com/", false},
        {"https://example.com/$(reboot)", true},  // opened by the platform, never by a shell
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeWebLink(c.url), c.safe) << c.url;
}

TEST(LinkChecks, MailAddresses) {
    struct Case {
        const char* address;
        bool valid;
    };
    // The domain needs a dot, so "localhost" alone is refused. Dots may not lead, trail or double
    // up, and a domain label may not begin or end with a hyphen. The characters ? and & are
    // refused in the address because they separate fields in a mailto link.
    const Case cases[] = {
        {"help@example.com", true},
        {"first.last+kids@mail.example.co.uk", true},
        {"a_b-c@x-y.example", true},
        {"", false},
        {"help", false},
        {"@example.com", false},
        {"help@", false},
        {"help@@example.com", false},
        {"a@b@example.com", false},
        {"help@localhost", false},
        {"he lp@example.com", false},
        {"help@exa mple.com", false},
        {"help@example.com\r\nBcc: x@evil.example", false},
        {"help@example.com?cc=x@evil.example", false},
        {"help&x@example.com", false},
        {".help@example.com", false},
        {"help.@example.com", false},
        {"he..lp@example.com", false},
        {"help@-example.com", false},
        {"help@example-.com", false},
        {"help@example..com", false},
        {"help@example.com.", false},
        {"h\xc3\xa9lp@example.com", false},
        {"<help@example.com>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidMailAddress(c.address), c.valid) << c.address;
}

TEST(LinkChecks, MailtoLinksArePercentEncoded) {
    struct Case {
        const char* address;
        const char* subject;
        const char* body;
        std::optional<std::string> link;
    };
    // An empty subject or body leaves out its parameter, and with both present the subject comes
    // first. Encoding goes byte by byte, so the two UTF-8 bytes of é become %C3%A9. A line feed in
    // the body is encoded as %0A, while a line break in the subject refuses the link, as it could
    // begin another mail header.
    const Case cases[] = {
        {"help@example.com", "", "", "mailto:help@example.com"},
        {"kids+help@example.com", "", "", "mailto:kids%2Bhelp@example.com"},
        {"help@example.com", "Hi & bye?", "", "mailto:help@example.com?subject=Hi%20%26%20bye%3F"},
        {"help@example.com", "", "id=7\nok", "mailto:help@example.com?body=id%3D7%0Aok"},
        {"help@example.com", "S", "caf\xc3\xa9", "mailto:help@example.com?subject=S&body=caf%C3%A9"},
        {"help@example.com", "one\r\nBcc: x@evil.example", "", std::nullopt},
        {"help@example.com?subject=x", "", "", std::nullopt},
        {"not an address", "", "", std::nullopt},
    };
    // An empty optional differs from an empty string, so a refusal cannot pass for an empty link.
    for (const auto& c : cases) EXPECT_EQ(MailtoLink(c.address, c.subject, c.body), c.link) << c.address;
}

}  // namespace
