/*
 * Turns a JSON record from the remote configuration into a TokensOfferCardData. Read fetches the
 * text for a key and hands it to Parse, which parses it under fixed limits and fills the fields
 * through small helpers. The helpers give a default for an absent or null member and throw for one
 * of the wrong kind. Read turns such a failure into a default record and a warning, while a direct
 * caller of Parse gets the exception.
 */
#include "assistant_screen/offers/tokens_offer_card_data.h"

#include <exception>
#include <limits>

#include "engine/log.h"
#include "json/exceptions.h"
#include "json/value.h"

namespace UI::Navigation::Screens::TokensOffer {

namespace {

// Remote records are small; anything larger is no card.
constexpr Json::Limits kLimits{16, 64 * 1024};

[[noreturn]] void Mismatch(std::string_view member, const Json::Value& value, const char* expected) {
    throw Json::TypeMismatchException("The card member \"" + std::string(member) + "\" is " +
                                      Json::KindName(value) + ", not " + expected);
}

// An explicit null is reported like an absent member, so the readers below need one check for
// both. The pointer refers into object and must not outlive it.
const Json::Value* Member(const Json::Value& object, std::string_view name) {
    const auto* value = Json::FindMemberIgnoreCase(object, name);
    return value && !value->is_null() ? value : nullptr;
}

std::string Text(const Json::Value& object, std::string_view name) {
    const auto* value = Member(object, name);
    if (!value) return {};
    if (!value->is_string()) Mismatch(name, *value, "a string");
    return value->get<std::string>();
}

std::int32_t Number(const Json::Value& object, std::string_view name) {
    const auto* value = Member(object, name);
    if (!value) return 0;
    if (!value->is_number_integer()) Mismatch(name, *value, "an integer");
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Unsigned values are checked before any signed read: 18446744073709551615 taken as a signed
    // 64-bit number would be -1 and pass the range test below. Here 3000000000 exceeds 2147483647
    // and is rejected.
    if (value->is_number_unsigned()) {
        if (value->get<std::uint64_t>() > static_cast<std::uint64_t>(kMax))
            Mismatch(name, *value, "a 32-bit integer");
        return static_cast<std::int32_t>(value->get<std::uint64_t>());
    }
    const auto number = value->get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() || number > kMax)
        Mismatch(name, *value, "a 32-bit integer");
    return static_cast<std::int32_t>(number);
}

std::vector<std::string> Lines(const Json::Value& object, std::string_view name) {
    const auto* value = Member(object, name);
    if (!value) return {};
    if (!value->is_array()) Mismatch(name, *value, "a list");
    std::vector<std::string> lines;
    for (const auto& line : *value) {
        // A null entry becomes an empty line instead of being dropped, so ["a", null, "b"] still
        // gives three lines in their places.
        if (line.is_null()) {
            lines.emplace_back();
            continue;
        }
        if (!line.is_string()) Mismatch(name, line, "a list of strings");
        lines.push_back(line.get<std::string>());
    }
    return lines;
}

}  // namespace

TokensOfferCardData TokensOfferCardData::Parse(std::string_view text) {
    const auto json = Json::Parse(text, kLimits);
    TokensOfferCardData record;
    if (json.is_null()) return record;
    if (!json.is_object()) Mismatch("(record)", json, "an object");
    record.offerId = Text(json, "offerId");
    // An absent number reads as 0, so the enumerator with value 0 is what a record without this
    // member gets, for markType as well.
    record.type = static_cast<Services::Tokens::TokenType>(Number(json, "type"));
    record.markType = static_cast<TokenOfferCardMarkType>(Number(json, "markType"));
    record.featureDescriptions = Lines(json, "featureDescriptions");
    record.markText = Text(json, "markText");
    record.newPrice = Text(json, "newPrice");
    return record;
}

TokensOfferCardData TokensOfferCardData::Read(Services::RemoteConfig::IRemoteConfigService& remoteConfig,
                                              const std::string& key) {
    const auto text = remoteConfig.GetValue(key).StringValue();
    // A key without text gives the default record without a warning.
    if (text.empty()) return {};
    try {
        return Parse(text);
    } catch (const std::exception& error) {
        // The value's text is not logged: it is the service's, and can be long.
        Engine::Debug::LogWarning("[Assistant] The card record \"" + key +
                                  "\" cannot be read, the local default is used: " + error.what());
        return {};
    }
}

}  // namespace UI::Navigation::Screens::TokensOffer
