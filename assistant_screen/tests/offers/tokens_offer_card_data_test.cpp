// Reading the free-token cards' remote record: what each kind of text becomes.
#include "assistant_screen/offers/tokens_offer_card_data.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "foundation/testing/scripted_remote_config.h"

namespace {

using Services::Tokens::TokenType;
using UI::Navigation::Screens::TokensOffer::TokenOfferCardMarkType;
using UI::Navigation::Screens::TokensOffer::TokensOfferCardData;

// A null text stands for a key with no value, as opposed to an empty record. The logged flag tells
// whether the fallback warning must appear.
struct RecordCase {
    const char* name;
    const char* text;
    TokensOfferCardData expected;
    bool logged;
};

class CardRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(CardRecord, ReadsAsExpected) {
    const auto& c = GetParam();
    Services::RemoteConfig::Testing::ScriptedRemoteConfig remote;
    if (c.text) remote.values["card"] = Services::RemoteConfig::ParameterVariant(c.text);
    // Capturing starts before the read, or the warning would be missed.
    Engine::LogCapture log;
    EXPECT_EQ(TokensOfferCardData::Read(remote, "card"), c.expected);
    // Compared in both directions: a broken record has to warn, and a valid one, however sparse,
    // must not.
    EXPECT_EQ(log.Contains(Engine::LogType::Warning,
                           "[Assistant] The card record \"card\" cannot be read, the local default is used"),
              c.logged);
}

// The numbers in the record map to these values: type 0 is Free and mark type 3 is Gold.
const TokensOfferCardData kFull{
    "free", TokenType::Free, TokenOfferCardMarkType::Gold, {"+{0} tokens", "for one video"}, "BEST", "Free"};

// Null members count as absent, names match in any case, and unknown members are skipped, even
// nested ones. A mark type of 9 has no name but is kept as the number 9, while a type of
// 4294967296 is refused: it is one more than 32 bits can hold, and cutting it down would give 0, a
// valid Free card. One member of the wrong kind rejects the whole record, so the result is the
// complete default and not a half-filled card.
INSTANTIATE_TEST_SUITE_P(
    Texts, CardRecord,
    ::testing::Values(
        RecordCase{
            "Full",
            R"({"offerId":"free","type":0,"markType":3,"featureDescriptions":["+{0} tokens","for one video"],)"
            R"("markText":"BEST","newPrice":"Free"})",
            kFull, false},
        // The local default and a record without descriptions are valid records with no lines.
        RecordCase{"NoValue", nullptr, {}, false}, RecordCase{"LocalDefault", "{}", {}, false},
        RecordCase{"NoDescriptions",
                   R"({"markType":1,"markText":"NEW"})",
                   {"", TokenType::Free, TokenOfferCardMarkType::Pink, {}, "NEW", ""},
                   false},
        RecordCase{"NullMembers", R"({"offerId":null,"featureDescriptions":null,"type":null})", {}, false},
        RecordCase{"OtherMembersAndCase",
                   R"({"OFFERID":"x","extra":{"deep":[1,2]},"Type":1})",
                   {"x", TokenType::Purchased, TokenOfferCardMarkType::None, {}, "", ""},
                   false},
        RecordCase{"UnknownMark",
                   R"({"markType":9})",
                   {"", TokenType::Free, static_cast<TokenOfferCardMarkType>(9), {}, "", ""},
                   false},
        // What cannot be a card falls back to the local default, with one line that says so.
        RecordCase{"NotJson", R"({"featureDescriptions":["a")", {}, true},
        RecordCase{"NotAnObject", R"(["a"])", {}, true},
        RecordCase{"WrongKind", R"({"featureDescriptions":"+{0}"})", {}, true},
        RecordCase{"WrongLineKind", R"({"featureDescriptions":[7]})", {}, true},
        RecordCase{"TypeTooLarge", R"({"type":4294967296})", {}, true},
        RecordCase{"TooDeep", R"({"a":[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]})", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
