/*
 * Text helpers for item names: one capitalises the words of a text, the other joins an item's
 * prefix and its lower-cased name key.
 */
#include "pet/appearance/customization_item_configs.h"

#include <algorithm>
#include <cctype>

namespace Game::Customization {

// Capitals inside a word are kept: "red hAT" becomes "Red HAT".
std::string ToUpper(const std::string& text) {
    std::string result = text;
    bool atPieceStart = true;
    for (char& c : result) {
        if (c == ' ') {
            atPieceStart = true;
            continue;
        }
        if (atPieceStart) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        atPieceStart = false;
    }
    return result;
}

// Prefix "Big" and key "RED_HAT" give "Big red_hat".
std::string BaseCustomizationItemConfig::FullNameWithPrefix() const {
    std::string key = _fullNameLocalizationKey;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return _prefix + " " + key;
}

}  // namespace Game::Customization
