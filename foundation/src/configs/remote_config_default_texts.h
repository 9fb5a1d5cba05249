#pragma once
// The built-in prompt texts the assistant sends to the chat relay.
#include <string>
#include <vector>

#include "foundation/configs/remote_config_records.h"

namespace Configs::DefaultTexts {

std::string AssistantContext();
std::string SuggestionsContext();
std::string TiredMoobleSuggestionsContext();
std::string EmotionContext();
std::vector<LanguageString> PreFlyRequest();
std::vector<LanguageString> TiredRequest();

}  // namespace Configs::DefaultTexts
