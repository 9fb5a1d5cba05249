/*
 * Describes spoken text for logs by its byte count, never its words.
 */
#include "speech/spoken_text.h"

namespace Speech {

std::string SpokenTextForLog(std::string_view text) {
#ifdef NDEBUG
    (void)text;
    return {};
#else
    return "(" + std::to_string(text.size()) + " bytes)";
#endif
}

}  // namespace Speech
