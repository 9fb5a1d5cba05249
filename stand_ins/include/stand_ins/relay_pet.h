#pragma once
// The relay's own pet: a small rule table that answers in character (short, kind, for young
// children) in the language of the request, English or Russian, with an emotion, three
// suggested replies and, when the child asks to dance, dress up or see the tasks, the command as
// a tool call. Deterministic: the same request gets the same answer.
#include <string>
#include <string_view>

#include "stand_ins/relay_documents.h"

namespace StandIns::Relay {

// "ru" for a text in Cyrillic; for a text without letters `langKey` when it is "ru"; else "en".
std::string AnswerLanguage(std::string_view input, std::string_view langKey);

// The answer to the last entry of `request`, without clip or token counts.
Answer PetAnswer(const Request& request);

// Three plain replies in `language`, for answers that came without usable ones.
std::vector<Suggestion> PetSuggestions(std::string_view language);

}  // namespace StandIns::Relay
