/*
 * Joins floats into a parenthesised, comma-separated list with fixed decimals; an empty list gives
 * the prefix and a bare pair of parentheses.
 */
#include "format.h"

#include <cstdio>

namespace Engine::MathFormat {

std::string Tuple(std::initializer_list<float> values, int decimals, const char* prefix) {
    std::string text = prefix;
    text += '(';
    bool first = true;
    char buffer[64];
    for (float v : values) {
        if (!first) text += ", ";
        first = false;
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
        // A value that rounds to zero prints without its sign.
        const char* digits = buffer[0] == '-' ? buffer + 1 : buffer;
        bool zero = true;
        // Checks the printed text, not the value, since rounding decides: -0.0004 at three
        // decimals becomes 0.000.
        for (const char* c = digits; *c; ++c) zero = zero && (*c == '0' || *c == '.');
        text += zero ? digits : buffer;
    }
    text += ')';
    return text;
}

}  // namespace Engine::MathFormat
