#include "assistant/relay/suggestion_scanner.h"

#include <array>
#include <exception>

#include "assistant/relay/relay_json.h"
#include "json/value.h"

namespace Services::TextSpeech {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool StartsWithObject(std::string_view span) {
    for (std::size_t i = 1; i < span.size(); ++i)
        if (!IsBlank(span[i])) return span[i] == '{';
    return false;
}

bool NamesEmojiThenContent(std::string_view span) {
    auto emoji = span.find("\"emoji\"");
    return emoji != std::string_view::npos && span.find("\"content\"", emoji) != std::string_view::npos;
}

std::optional<std::vector<Suggestion>> ReadBlock(std::string_view span) {
    try {
        Json::Value json = Json::Parse(span);
        if (!json.is_array()) return std::nullopt;
        for (const auto& element : json)
            if (!element.is_object() && !element.is_null()) return std::nullopt;
        return DecodeSuggestions(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

struct Block {
    TextSpan span;
    std::vector<Suggestion> suggestions;
};

// Spans that look like a suggestions array, in the order they close (so by their ends).
std::vector<TextSpan> FindCandidates(std::string_view text) {
    std::array<std::size_t, MaxTrackedBracketDepth> open{};
    std::size_t depth = 0;    // tracked brackets
    std::size_t ignored = 0;  // brackets opened beyond the tracked depth
    bool inString = false;
    bool escaped = false;
    std::vector<TextSpan> candidates;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // JSON strings hold no raw line feed: a stray quote in prose ends at its line.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"' || c == '\n') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = depth > 0;
        } else if (c == '[') {
            if (depth < open.size()) {
                open[depth++] = i;
            } else {
                ++ignored;
            }
        } else if (c == ']') {
            if (ignored > 0) {
                --ignored;
                continue;
            }
            if (depth == 0) continue;
            TextSpan span{open[--depth], i + 1};
            // Spans nest at most MaxTrackedBracketDepth deep, so these checks stay linear.
            std::string_view candidate = span.In(text);
            if (StartsWithObject(candidate) && NamesEmojiThenContent(candidate)) candidates.push_back(span);
        }
    }
    return candidates;
}

std::optional<Block> FindBlock(std::string_view text) {
    std::vector<TextSpan> candidates = FindCandidates(text);
    // From the last end backwards: the last block wins, and an enclosing span (which ends later)
    // is tried before those inside it. Only a few are parsed, so a text made of near-blocks
    // cannot make the scan parse it over and over.
    std::size_t attempts = 0;
    for (auto it = candidates.rbegin(); it != candidates.rend() && attempts < MaxBlockAttempts;
         ++it, ++attempts)
        if (auto suggestions = ReadBlock(it->In(text))) return Block{*it, std::move(*suggestions)};
    return std::nullopt;
}

}  // namespace

std::optional<TextSpan> FindSuggestionsBlock(std::string_view text) {
    auto block = FindBlock(text);
    if (!block) return std::nullopt;
    return block->span;
}

std::vector<TextSpan> FindBraceGroups(std::string_view text) {
    std::vector<TextSpan> groups;
    std::size_t i = 0;
    while (i < text.size()) {
        auto open = text.find('{', i);
        if (open == std::string_view::npos) break;
        auto close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;  // no later brace can close either
        if (close == open + 1) {
            i = open + 1;
            continue;
        }
        groups.push_back({open, close + 1});
        i = close + 1;
    }
    return groups;
}

ScannedSuggestions ScanSuggestions(std::string_view text) {
    ScannedSuggestions result;
    if (auto block = FindBlock(text)) {
        result.suggestions = std::move(block->suggestions);
        return result;
    }
    for (const auto& group : FindBraceGroups(text)) {
        try {
            result.suggestions.push_back(DecodeSuggestion(Json::Parse(group.In(text))));
        } catch (const std::exception&) {
            result.malformed = true;
            break;
        }
    }
    return result;
}

}  // namespace Services::TextSpeech
