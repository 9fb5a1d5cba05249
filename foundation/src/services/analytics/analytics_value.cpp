/*
 * Turns the variant behind an analytics value into text for logs or into JSON, and builds
 * parameter maps. Both conversions visit the variant with one overload per alternative, so a new
 * alternative needs an overload in each visitor before the code compiles. Floating-point numbers
 * share one helper that finds their shortest exact text.
 */
#include "foundation/services/analytics/analytics_value.h"

#include "foundation/services/analytics/analytics_value_json.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Zorbin::Analytics {

namespace {

// to_chars without a precision gives the shortest text that reads back as the same number. The
// longest double takes 24 characters, as in -2.2250738585072014e-308, so the buffer has room. NaN
// and the infinities are named first, to fix their spelling.
template <class F>
std::string ShortestText(F number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    char buffer[40];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string AnalyticsValue::ToText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool value) const { return value ? "True" : "False"; }
        std::string operator()(std::int32_t value) const { return std::to_string(value); }
        std::string operator()(std::int64_t value) const { return std::to_string(value); }
        std::string operator()(float value) const { return ShortestText(value); }
        std::string operator()(double value) const { return ShortestText(value); }
        std::string operator()(const std::string& value) const { return value; }
    };
    return std::visit(Visitor{}, _value);
}

// JSON has no NaN or infinity, so such numbers become null here, while ToText spells them out.
Json::Value ToJson(const AnalyticsValue& value) {
    struct Visitor {
        Json::Value operator()(std::monostate) const { return nullptr; }
        Json::Value operator()(bool value) const { return value; }
        Json::Value operator()(std::int32_t value) const { return value; }
        Json::Value operator()(std::int64_t value) const { return value; }
        // Through its shortest text, so 0.1f is written as 0.1 rather than its double widening.
        Json::Value operator()(float value) const {
            if (!std::isfinite(value)) return nullptr;
            double widened = 0;
            // For 0.1f the text is "0.1", which parses to the double 0.1; a plain cast would give
            // 0.10000000149011612.
            std::string text = ShortestText(value);
            std::from_chars(text.data(), text.data() + text.size(), widened);
            return widened;
        }
        Json::Value operator()(double value) const {
            // The explicit Json::Value gives both branches a common type, which double and nullptr
            // lack.
            return std::isfinite(value) ? Json::Value(value) : nullptr;
        }
        Json::Value operator()(const std::string& value) const { return value; }
    };
    return std::visit(Visitor{}, value.Value());
}

AnalyticsParametersPtr MakeParameters(std::initializer_list<std::pair<std::string, AnalyticsValue>> entries) {
    auto parameters = std::make_shared<AnalyticsParameters>();
    // A repeated key keeps its last value; a plain insert would keep the first.
    for (const auto& [key, value] : entries) parameters->insert_or_assign(key, value);
    return parameters;
}

}  // namespace Zorbin::Analytics
