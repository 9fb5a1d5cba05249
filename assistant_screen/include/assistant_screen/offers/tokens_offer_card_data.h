#pragma once
// The remote record of a free-tokens card, shared by the chat's mini shop and the tokens offer
// screen: one JSON object whose enumerations are numbers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/tokens/i_tokens_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"

namespace UI::Navigation::Screens::TokensOffer {

enum class TokenOfferCardMarkType : std::int32_t { None = 0, Pink = 1, Purple = 2, Gold = 3, Blue = 4 };

struct TokensOfferCardData {
    std::string offerId;
    Services::Tokens::TokenType type = Services::Tokens::TokenType::Free;
    TokenOfferCardMarkType markType = TokenOfferCardMarkType::None;
    // Each line may carry "{0}" for the per-video amount. Absent in the local default record: an
    // empty list is a valid record, and the cards then keep their own texts.
    std::vector<std::string> featureDescriptions;
    std::string markText;
    std::string newPrice;

    bool operator==(const TokensOfferCardData&) const = default;

    // Other members are ignored, a missing or null one leaves its field empty. Throws
    // Json::ParseException (or Json::LimitException) for text that is not JSON and
    // Json::TypeMismatchException for JSON that is no such record.
    static TokensOfferCardData Parse(std::string_view text);
    // The record under `key`; a value that cannot be read is logged and gives the local default,
    // the empty record.
    static TokensOfferCardData Read(Services::RemoteConfig::IRemoteConfigService& remoteConfig,
                                    const std::string& key);
};

}  // namespace UI::Navigation::Screens::TokensOffer
