#pragma once
#include <string>
#include <string_view>

namespace Json::Detail {

// Outside text quoted in a message, cut short so that a huge input cannot flood the log.
inline std::string Snippet(std::string_view text, std::size_t max = 64) {
    if (text.size() <= max) return std::string(text);
    return std::string(text.substr(0, max)) + "...";
}

}  // namespace Json::Detail
