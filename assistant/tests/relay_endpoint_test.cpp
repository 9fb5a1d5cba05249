// Which relay addresses the app takes, where a reply's clip may come from and which clip fetches
// carry the relay key.
#include <gtest/gtest.h>

#include "assistant/relay/relay_endpoint.h"

namespace Services::TextSpeech {
namespace {

// Tests the rules for the addresses the app talks to. CheckRelayAddress throws for a relay the
// settings do not allow, RelaySettings::FromAppSettings builds those settings from the
// deployment's keys, and ResolveClipAddress turns a reply's clip reference into a full address and
// decides whether the key goes with it. Allowing fills in the host list alone and leaves the other
// settings at their defaults.
RelaySettings Allowing(std::vector<std::string> hosts) {
    RelaySettings settings;
    settings.allowedHosts = std::move(hosts);
    return settings;
}

TEST(RelayAddressTest, OnlyHttpsOrLoopbackHttpOnAnAllowedHost) {
    // plain.example is on the list on purpose, so its http address can fail only for its scheme.
    const RelaySettings settings = Allowing({"127.0.0.1", "localhost", "relay.example", "plain.example"});
    struct Case {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://relay.example/", true},
        {"HTTPS://Relay.Example:8443/v1/", true},
        {"http://127.0.0.1:8470/relay/", true},
        {"http://localhost/relay/", true},
        {"http://plain.example/", false},  // cleartext away from this machine
        {"https://other.example/", false},
        {"https://relay.example.other.example/", false},
        {"https://relay.example@other.example/", false},
        {"ftp://relay.example/", false},
        {"file:///etc/passwd", false},
        {"relay.example/", false},
        {"https://relay.example:99999/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        bool accepted = true;
        try {
            CheckRelayAddress(c.url, settings);
        } catch (const RelayAddressException&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.url;
    }
}

TEST(RelayAddressTest, TheDeploymentSettingsNameTheKeyTheHostsAndTheTimeOut) {
    // With nothing configured, the default relay address must pass the default host list, or the
    // app could not start a chat.
    RelaySettings defaults = RelaySettings::FromAppSettings(Engine::AppSettings());
    EXPECT_EQ(defaults.apiKey, "");  // nothing built in: a deployment sets its own
    EXPECT_EQ(defaults.timeout, RelaySettings::DefaultTimeout);
    EXPECT_NO_THROW(
        CheckRelayAddress(Engine::AppSettings().GetString(Engine::SettingKeys::RelayUrl), defaults));

    Engine::AppSettings settings;
    settings.Set(Engine::SettingKeys::RelayApiKey, std::string(64, 'k'));
    settings.Set(Engine::SettingKeys::RelayUrl, "https://chat.example/");
    // The list is split at commas, trimmed and matched without regard to case, so this text allows
    // relay.example and backup.example.
    settings.Set(RelaySettingKeys::AllowedHosts, " Relay.Example , backup.example");
    settings.Set(RelaySettingKeys::ClipOrigins, "https://cdn.example");
    settings.Set(RelaySettingKeys::TimeoutSeconds, "5");
    RelaySettings relay = RelaySettings::FromAppSettings(settings);
    EXPECT_EQ(relay.apiKey, std::string(64, 'k'));
    // chat.example is not in the host list; it is allowed because the configured relay address
    // names it.
    for (const char* url : {"https://chat.example/", "https://relay.example/", "https://backup.example/"})
        EXPECT_NO_THROW(CheckRelayAddress(url, relay)) << url;
    EXPECT_EQ(relay.clipOrigins, std::vector<std::string>{"https://cdn.example"});
    EXPECT_EQ(relay.timeout, std::chrono::seconds(5));
}

TEST(ClipAddressTest, TheKeyGoesOnlyToTheRelaysOrigin) {
    RelaySettings settings = Allowing({"relay.example"});
    settings.clipOrigins = {"https://cdn.example"};
    const char* base = "https://relay.example/v1/";
    // A path is appended to the base with its /v1 kept, not resolved from the host's root.
    // "//evil.example" also starts with a slash but names another host, so it gives no address.
    // Port 443 is the https default and so the same origin; port 8443 or plain http is a different
    // one.
    struct Case {
        const char* clip;
        std::optional<std::string> url;
        // A listed clip origin may serve the clip but does not get the key.
        bool key;
    } cases[] = {
        {"/clips/1.mp3", "https://relay.example/v1/clips/1.mp3", true},
        {"https://relay.example/clips/1.mp3", "https://relay.example/clips/1.mp3", true},
        {"https://RELAY.example:443/c.mp3", "https://RELAY.example:443/c.mp3", true},
        {"https://cdn.example/c.mp3", "https://cdn.example/c.mp3", false},
        {"https://relay.example:8443/c.mp3", std::nullopt, false},
        {"http://relay.example/c.mp3", std::nullopt, false},
        {"https://evil.example/c.mp3", std::nullopt, false},
        {"//evil.example/c.mp3", std::nullopt, false},
        {"clips/1.mp3", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto resolved = ResolveClipAddress(c.clip, base, settings);
        // Stops before the dereferences below when only one side has an address.
        ASSERT_EQ(resolved.has_value(), c.url.has_value()) << c.clip;
        if (!resolved) continue;
        // The address is kept as the reply wrote it: capitals and the explicit :443 stay.
        EXPECT_EQ(resolved->url, *c.url) << c.clip;
        EXPECT_EQ(resolved->attachKey, c.key) << c.clip;
    }
}

}  // namespace
}  // namespace Services::TextSpeech
