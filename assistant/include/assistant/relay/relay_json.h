#pragma once
// The relay documents' JSON: compact requests with every member in its fixed order, and answers
// read with member names in any letter case.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/relay/relay_documents.h"
#include "engine/exceptions.h"

namespace Services::TextSpeech {

// An answer that is no JSON object of the answer's shape, or that claims an impossible cost.
class InvalidRelayReplyException : public System::FormatException {
  public:
    using System::FormatException::FormatException;
};

// No answer costs more than this; a larger or negative count is a broken or hostile relay.
inline constexpr std::int32_t MaxTokensPerAnswer = 100'000;

std::string EncodeRequest(const ApiRequestBody& body);
std::string EncodeRequest(const CachedApiRequestBody& body);

ApiResponseBody DecodeResponse(std::string_view text);
// A JSON array of suggestion objects (null elements skipped).
std::vector<Suggestion> DecodeSuggestions(const Json::Value& array);
Suggestion DecodeSuggestion(const Json::Value& object);

// The cache key of a one-off request: language code, ";", the input form-escaped.
std::string MakeRequestKey(std::string_view langKey, std::string_view input);

}  // namespace Services::TextSpeech
