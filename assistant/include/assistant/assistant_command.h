#pragma once
// What an answer or a suggestion chip asks the app to do; the member names are the action names
// the relay sends.
#include <cstdint>
#include <optional>
#include <string_view>

enum class AssistantCommand : std::int32_t { None = 0, Tasks = 1, Customization = 2, Dancing = 3 };

// The member of that exact name (case-sensitive); none for any other text.
std::optional<AssistantCommand> ParseAssistantCommand(std::string_view name);
// The member's name ("Dancing"); "None" for a value that is no member.
std::string_view ToString(AssistantCommand command);
