/*
 * Converts colours between float and byte channels, linear and gamma space, RGB and HSV, and HTML
 * text. Float to byte conversion goes through the Color32 constructor, which clamps and rounds;
 * the hex writers depend on it. Parsing works the other way, filling bytes first and widening them
 * to a Color. Bad indices throw, while text that cannot be parsed is reported through an empty
 * optional or false.
 */
#include "engine/math/color.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <utility>

#include "engine/exceptions.h"
#include "format.h"

namespace Engine {

namespace {

// Pointers to members in r, g, b, a order let an index pick a channel without assuming how the
// struct is laid out; index 2 reaches b.
constexpr std::array<float Color::*, 4> kChannels{&Color::r, &Color::g, &Color::b, &Color::a};

std::size_t ChannelIndex(int index) {
    if (index < 0 || index > 3) throw System::IndexOutOfRangeException("Invalid Color index!");
    return static_cast<std::size_t>(index);
}

std::uint8_t ToByte(float v) {
    // Clamping first keeps the product within 0 to 255, so the cast cannot overflow: 0.2 gives 51
    // and 3.0 gives 255.
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(v) * 255.0f));
}

float ToLinear(float c) {
    // The sRGB curve is a straight line near zero and a power above it. Negative input takes the
    // line, so Pow never gets a negative base. For example 0.5 becomes about 0.214.
    if (c <= 0.04045f) return c / 12.92f;
    return Mathf::Pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToGamma(float c) {
    // Inverse of ToLinear; the threshold is 0.04045 / 12.92, the same joint seen from the linear
    // side.
    if (c <= 0.0031308f) return c * 12.92f;
    return 1.055f * Mathf::Pow(c, 1.0f / 2.4f) - 0.055f;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Keys must be lower case, because ParseHtmlString lowers its input before comparing. Note that
// green is the half-bright 128 and lime the full 255.
constexpr std::pair<std::string_view, Color32> kNamedColors[] = {
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},  {"black", {0, 0, 0, 255}},           {"orange", {255, 165, 0, 255}},
    {"brown", {165, 42, 42, 255}},   {"maroon", {128, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
    {"olive", {128, 128, 0, 255}},   {"navy", {0, 0, 128, 255}},          {"teal", {0, 128, 128, 255}},
    {"aqua", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}},
};

}  // namespace

float& Color::operator[](int index) {
    return this->*kChannels[ChannelIndex(index)];
}
float Color::operator[](int index) const {
    return this->*kChannels[ChannelIndex(index)];
}

Color Color::Linear() const {
    // Alpha is not gamma encoded, so it passes through unchanged.
    return {ToLinear(r), ToLinear(g), ToLinear(b), a};
}
Color Color::Gamma() const {
    return {ToGamma(r), ToGamma(g), ToGamma(b), a};
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float max = rgb.MaxColorComponent();
    const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float delta = max - min;
    v = max;
    s = max > 0 ? delta / max : 0.0f;
    // Greys have no hue. Returning 0 here also avoids dividing by a zero delta below.
    if (delta <= 0) {
        h = 0;
        return;
    }
    float sixths;
    // Hue is measured in sixths of the circle, with red at 0, green at 2 and blue at 4, shifted by
    // the other two channels. For (0, 0.5, 1) blue leads, giving 4 - 0.5 = 3.5 and a hue of about
    // 0.583.
    if (max == rgb.r)
        sixths = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        sixths = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sixths = 4.0f + (rgb.r - rgb.g) / delta;
    // Red with more blue than green gives a negative value that must wrap: magenta yields -1 and
    // ends as 5/6.
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result{v, v, v, 1};
    if (s > 0) {
        const float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
        // Repeat can return exactly 1, making the sector 6. The cap keeps it in the last sector
        // with f = 1, which gives the same colour as hue 0.
        const int i = Mathf::Min(Mathf::FloorToInt(sector), 5);
        const float f = sector - static_cast<float>(i);
        // Within a sector one channel stays at v, one at the low p, and the third falls as q or
        // rises as t. Hue 1/12 with s = v = 1 gives sector 0.5, so t is 0.5 and the result is (1,
        // 0.5, 0).
        const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        switch (i) {
            case 0:
                result = {v, t, p, 1};
                break;
            case 1:
                result = {q, v, p, 1};
                break;
            case 2:
                result = {p, v, t, 1};
                break;
            case 3:
                result = {p, q, v, 1};
                break;
            case 4:
                result = {t, p, v, 1};
                break;
            default:
                result = {v, p, q, 1};
                break;
        }
    }
    // With hdr set, a v above 1 survives in the result.
    if (!hdr) result = {Mathf::Clamp01(result.r), Mathf::Clamp01(result.g), Mathf::Clamp01(result.b), 1};
    return result;
}

std::string Color::ToString() const {
    return MathFormat::Tuple({r, g, b, a}, 3, "RGBA");
}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
    auto mix = [t](std::uint8_t from, std::uint8_t to) {
        float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
        // A t outside 0 to 1 extrapolates, so the clamp prevents a bad cast. The cast truncates:
        // halfway from 0 to 255 is 127.
        return static_cast<std::uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f));
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

std::string Color32::ToString() const {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "RGBA(%u, %u, %u, %u)", r, g, b, a);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << c.ToString();
}
std::ostream& operator<<(std::ostream& out, const Color32& c) {
    return out << c.ToString();
}

namespace ColorUtility {

std::optional<Color> ParseHtmlString(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        std::string lower(text);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& [name, color] : kNamedColors)
            if (name == lower) return Color(color);
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    const std::size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha starts opaque and is overwritten only by the 4 and 8 digit forms.
    std::uint8_t values[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < channels; ++i) {
        if (shortForm) {
            int d = HexDigit(hex[i]);
            if (d < 0) return std::nullopt;
            // Multiplying by 17 repeats the digit, as the short form requires: 8 becomes 136,
            // which is hex 88.
            values[i] = static_cast<std::uint8_t>(d * 17);
        } else {
            int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            values[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    }
    return Color(Color32{values[0], values[1], values[2], values[3]});
}

bool TryParseHtmlString(std::string_view text, Color& color) {
    auto parsed = ParseHtmlString(text);
    // On failure the caller's colour keeps its old value.
    if (parsed) color = *parsed;
    return parsed.has_value();
}

std::string ToHtmlStringRGB(Color color) {
    // The conversion clamps each channel, so two hex digits always suffice. (1, 0.2, 0) becomes
    // FF3300, and alpha is dropped.
    Color32 c(color);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c.r, c.g, c.b);
    return buffer;
}

std::string ToHtmlStringRGBA(Color color) {
    Color32 c(color);
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buffer;
}

}  // namespace ColorUtility

}  // namespace Engine
