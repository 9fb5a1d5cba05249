// The free-token cards' remote record is outside text: reading it fails only with the JSON
// library's own exceptions, and filling its lines never fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assistant_screen/offers/tokens_offer_card_data.h"
#include "foundation/utils/placeholder_text.h"
#include "json/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto record = UI::Navigation::Screens::TokensOffer::TokensOfferCardData::Parse(text);
        for (const auto& line : record.featureDescriptions) (void)Utils::FillPlaceholder(line, "1.5K");
        (void)Utils::FillPlaceholder(record.markText, "");
    } catch (const Json::JsonException&) {
    }
    (void)Utils::FillPlaceholder(text, "{0}");
    return 0;
}
