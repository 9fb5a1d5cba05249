/*
 * Models a language with an optional region, such as "de-AT", and derives a display name and a
 * decimal separator from it. A locale is built from a culture name, where malformed input throws,
 * or from the environment, where it falls back to en-US. Both ways go through Split, which also
 * normalises the case so that the table lookups can compare exactly. One process-wide current
 * locale starts as en-US and is replaced through SetCurrent.
 */
#include "engine/storage/locale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "engine/exceptions.h"

namespace Engine {

namespace {
using NamePair = std::pair<std::string_view, std::string_view>;

// Keys are lowercase, the case Split produces for a language.
constexpr std::array kLanguages{
    NamePair{"ar", "Arabic"},     NamePair{"cs", "Czech"},   NamePair{"da", "Danish"},
    NamePair{"de", "German"},     NamePair{"el", "Greek"},   NamePair{"en", "English"},
    NamePair{"es", "Spanish"},    NamePair{"fi", "Finnish"}, NamePair{"fr", "French"},
    NamePair{"he", "Hebrew"},     NamePair{"hi", "Hindi"},   NamePair{"hu", "Hungarian"},
    NamePair{"id", "Indonesian"}, NamePair{"it", "Italian"}, NamePair{"ja", "Japanese"},
    NamePair{"ko", "Korean"},     NamePair{"ms", "Malay"},   NamePair{"nb", "Norwegian Bokmål"},
    NamePair{"nl", "Dutch"},      NamePair{"pl", "Polish"},  NamePair{"pt", "Portuguese"},
    NamePair{"ro", "Romanian"},   NamePair{"ru", "Russian"}, NamePair{"sv", "Swedish"},
    NamePair{"th", "Thai"},       NamePair{"tr", "Turkish"}, NamePair{"uk", "Ukrainian"},
    NamePair{"vi", "Vietnamese"}, NamePair{"zh", "Chinese"},
};

// Keys are uppercase, as Split makes them. Numeric regions such as "419" have no entry and are
// shown as their digits.
constexpr std::array kRegions{
    NamePair{"AR", "Argentina"},      NamePair{"AT", "Austria"},      NamePair{"AU", "Australia"},
    NamePair{"BE", "Belgium"},        NamePair{"BR", "Brazil"},       NamePair{"CA", "Canada"},
    NamePair{"CH", "Switzerland"},    NamePair{"CN", "China"},        NamePair{"CZ", "Czechia"},
    NamePair{"DE", "Germany"},        NamePair{"DK", "Denmark"},      NamePair{"EG", "Egypt"},
    NamePair{"ES", "Spain"},          NamePair{"FI", "Finland"},      NamePair{"FR", "France"},
    NamePair{"GB", "United Kingdom"}, NamePair{"GR", "Greece"},       NamePair{"HK", "Hong Kong SAR"},
    NamePair{"HU", "Hungary"},        NamePair{"ID", "Indonesia"},    NamePair{"IE", "Ireland"},
    NamePair{"IL", "Israel"},         NamePair{"IN", "India"},        NamePair{"IT", "Italy"},
    NamePair{"JP", "Japan"},          NamePair{"KR", "Korea"},        NamePair{"MX", "Mexico"},
    NamePair{"MY", "Malaysia"},       NamePair{"NL", "Netherlands"},  NamePair{"NO", "Norway"},
    NamePair{"NZ", "New Zealand"},    NamePair{"PL", "Poland"},       NamePair{"PT", "Portugal"},
    NamePair{"RO", "Romania"},        NamePair{"RU", "Russia"},       NamePair{"SA", "Saudi Arabia"},
    NamePair{"SE", "Sweden"},         NamePair{"TH", "Thailand"},     NamePair{"TR", "Turkey"},
    NamePair{"TW", "Taiwan"},         NamePair{"UA", "Ukraine"},      NamePair{"US", "United States"},
    NamePair{"VN", "Vietnam"},        NamePair{"ZA", "South Africa"},
};

// Languages that write 1,5; a few regions differ from their language.
constexpr std::array<std::string_view, 20> kCommaLanguages{"cs", "da", "de", "el", "es", "fi", "fr",
                                                           "hu", "id", "it", "nb", "nl", "pl", "pt",
                                                           "ro", "ru", "sv", "tr", "uk", "vi"};
// Whole culture names that go against their language: "de" is in kCommaLanguages, yet "de-CH"
// writes 1.5.
constexpr std::array<std::string_view, 3> kDotCultures{"de-CH", "es-MX", "it-CH"};
// The opposite exception: "en" is not a comma language, but this culture writes 1,5.
constexpr std::array<std::string_view, 1> kCommaCultures{"en-ZA"};

// An unknown code is returned as it is, so the result may point into the caller's string and must
// not outlive it.
template <std::size_t N>
std::string_view Lookup(const std::array<NamePair, N>& table, std::string_view code) {
    for (const auto& [key, name] : table)
        if (key == code) return name;
    return code;
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& table, std::string_view value) {
    return std::find(table.begin(), table.end(), value) != table.end();
}

// The cast matters: the <cctype> functions are undefined for the negative values that a char
// outside ASCII can have. Empty text passes, so callers check the length as well.
bool AllOf(std::string_view text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(),
                       [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

std::string Cased(std::string_view text, int (*convert)(int)) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(convert(static_cast<unsigned char>(c)));
    return out;
}

// Language and region of a culture name with the given separator, or none when malformed.
std::optional<std::pair<std::string, std::string>> Split(std::string_view name, char separator) {
    // Without a separator, find gives npos and the whole name becomes the language.
    std::string_view language = name.substr(0, name.find(separator));
    std::string_view region =
        language.size() < name.size() ? name.substr(language.size() + 1) : std::string_view{};
    bool languageOk = language.size() >= 2 && language.size() <= 3 && AllOf(language, std::isalpha);
    // "en" passes without a region, but "en-" does not, because its separator makes the language
    // shorter than the name. "es-419" passes with three digits. "zh-Hans-CN" is refused, since
    // everything after the first separator counts as the region.
    bool regionOk = language.size() == name.size() || (region.size() == 2 && AllOf(region, std::isalpha)) ||
                    (region.size() == 3 && AllOf(region, std::isdigit));
    if (!languageOk || !regionOk) return std::nullopt;
    // "EN-us" comes out as "en" and "US".
    return std::pair{Cased(language, std::tolower), Cased(region, std::toupper)};
}

Locale& CurrentSlot() {
    static Locale current;
    return current;
}
}  // namespace

Locale::Locale() : Locale("en", "US") {}

// Takes the parts as given, with no check or change of case. _name copies the member because the
// parameter has been moved from by then, which relies on _language being declared before _name.
Locale::Locale(std::string language, std::string region)
    : _language(std::move(language)), _region(std::move(region)), _name(_language) {
    if (!_region.empty()) _name += "-" + _region;
}

Locale Locale::FromName(std::string_view cultureName) {
    auto parts = Split(cultureName, '-');
    if (!parts) throw System::ArgumentException("\"" + std::string(cultureName) + "\" is not a culture name");
    return Locale(std::move(parts->first), std::move(parts->second));
}

// A non-empty LC_ALL wins over LANG. "de_DE.UTF-8@euro" loses "@euro", then ".UTF-8", and gives
// de-DE. "C", "POSIX" and an empty LANG fail the length test in Split and give en-US.
Locale Locale::FromEnvironment(const EnvironmentReader& environment) {
    std::optional<std::string> value = environment("LC_ALL");
    if (!value || value->empty()) value = environment("LANG");
    if (!value) return Locale();
    std::string_view text = *value;
    text = text.substr(0, text.find('@'));
    text = text.substr(0, text.find('.'));
    auto parts = Split(text, '_');
    if (!parts) return Locale();
    return Locale(std::move(parts->first), std::move(parts->second));
}

// "pt-BR" gives "Portuguese (Brazil)", and "pt" alone gives "Portuguese".
std::string Locale::DisplayName() const {
    std::string name(Lookup(kLanguages, _language));
    if (!_region.empty()) name += " (" + std::string(Lookup(kRegions, _region)) + ")";
    return name;
}

std::string_view Locale::DecimalSeparator() const {
    // Whole names are tested before the language; otherwise "es-MX" would match "es" and get a
    // comma.
    if (Contains(kDotCultures, _name)) return ".";
    if (Contains(kCommaCultures, _name) || Contains(kCommaLanguages, _language)) return ",";
    return ".";
}

const Locale& Locale::Current() {
    return CurrentSlot();
}
void Locale::SetCurrent(Locale locale) {
    CurrentSlot() = std::move(locale);
}

}  // namespace Engine
