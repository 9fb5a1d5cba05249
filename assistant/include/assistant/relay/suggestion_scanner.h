#pragma once
// Finds the suggested replies a model wrote into its answer text. Model output is untrusted and
// may be long, so this is one forward pass with a bounded bracket stack: no regular expressions,
// no backtracking, time linear in the text.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "assistant/relay/relay_documents.h"

namespace Services::TextSpeech {

struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last character
    std::string_view In(std::string_view text) const { return text.substr(begin, end - begin); }
};

// Brackets nested deeper than this are not tracked (a real suggestions block is shallow).
inline constexpr std::size_t MaxTrackedBracketDepth = 32;
// Of the spans that look like a block, the last this many are parsed.
inline constexpr std::size_t MaxBlockAttempts = 4;

// The suggestions block: a bracketed JSON array of objects that name "emoji" and "content",
// brackets inside JSON strings ignored. When several stand in the text, the last; an enclosing
// array wins over one inside it.
std::optional<TextSpan> FindSuggestionsBlock(std::string_view text);

// Every brace pair with at least one character and no closing brace between, left to right.
std::vector<TextSpan> FindBraceGroups(std::string_view text);

struct ScannedSuggestions {
    std::vector<Suggestion> suggestions;
    bool malformed = false;  // a candidate that was no JSON suggestion ended the scan
};

// The suggestions of the block when there is one, else of the brace groups read one by one up to
// the first that is no JSON object.
ScannedSuggestions ScanSuggestions(std::string_view text);

}  // namespace Services::TextSpeech
