#include "foundation/utils/convert_to_value_with_postfix.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/storage/locale.h"

namespace Utils {

namespace {
const std::map<int, std::string>& SiPostfixes() {
    static const std::map<int, std::string> table{{0, ""},    {3, "K"},   {6, "M"},   {9, "B"},   {12, "T"},
                                                  {15, "aa"}, {18, "ab"}, {21, "ac"}, {24, "ad"}, {27, "ae"}};
    return table;
}

// q as "0.#": first rounded to 7 significant digits, then to one decimal with halves away from
// zero; a zero decimal is not written.
std::string OneDecimal(float q, std::string_view separator) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.6e", static_cast<double>(q));  // d.dddddde±x
    std::int64_t mantissa = (digits[0] - '0');
    for (int i = 2; i <= 7; ++i) mantissa = mantissa * 10 + (digits[i] - '0');
    int exponent = std::atoi(digits + 9);  // q = mantissa × 10^(exponent - 6)

    // Tenths of q, rounded half up from the 7-digit decimal.
    std::int64_t tenths;
    int shift = 5 - exponent;  // q × 10 = mantissa × 10^(exponent - 5)
    if (shift <= 0) {
        tenths = mantissa;
        for (int i = 0; i < -shift; ++i) tenths *= 10;
    } else {
        std::int64_t divisor = 1;
        for (int i = 0; i < shift; ++i) divisor *= 10;
        tenths = (mantissa + divisor / 2) / divisor;
    }
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += separator;
        text += static_cast<char>('0' + tenths % 10);
    }
    return text;
}
}  // namespace

std::string ConvertToValueWithPostfix::ConvertToText(int value) {
    if (value == 0) return "0";
    // The smallest int has no int magnitude; as a float it is 2^31 all the same.
    float m = static_cast<float>(std::llabs(static_cast<long long>(value)));
    int e = static_cast<int>(static_cast<float>(std::log10(static_cast<double>(m))));
    int k = e / 3 * 3;
    float q = m / static_cast<float>(std::pow(10.0, k));
    auto postfix = SiPostfixes().find(k);
    return OneDecimal(q, Engine::Locale::Current().DecimalSeparator()) +
           (postfix == SiPostfixes().end() ? std::string() : postfix->second);
}

}  // namespace Utils
