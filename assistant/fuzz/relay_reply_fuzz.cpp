// The relay's answer and the suggestions written into its text are untrusted: decoding either
// fails only with the reply's own exception, and the scanner's block is always a real array
// inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "assistant/assistant_service.h"
#include "assistant/relay/relay_json.h"
#include "assistant/relay/suggestion_scanner.h"

using namespace Services::TextSpeech;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        ApiResponseBody body = DecodeResponse(text);
        if (body.totalTokensUsage < 0 || body.totalTokensUsage > MaxTokensPerAnswer) std::abort();
        (void)body.entry.GetAssistantCommandFunctionCall();
    } catch (const InvalidRelayReplyException&) {
    }
    if (auto block = FindSuggestionsBlock(text)) {
        if (block->end > text.size() || block->begin >= block->end) std::abort();
        if (text[block->begin] != '[' || text[block->end - 1] != ']') std::abort();
    }
    (void)ScanSuggestions(text);
    (void)AssistantService::ClearString(text);
    return 0;
}
