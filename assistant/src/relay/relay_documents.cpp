/*
 * Translates between command names and the AssistantCommand enum, and reads the command out of a
 * reply's tool calls. Names that are not recognised end up as None in a reply.
 */
#include "assistant/relay/relay_documents.h"

#include <utility>

// Matching is exact, and nullopt keeps an unknown name distinct from an explicit "None".
std::optional<AssistantCommand> ParseAssistantCommand(std::string_view name) {
    if (name == "None") return AssistantCommand::None;
    if (name == "Tasks") return AssistantCommand::Tasks;
    if (name == "Customization") return AssistantCommand::Customization;
    if (name == "Dancing") return AssistantCommand::Dancing;
    return std::nullopt;
}

std::string_view ToString(AssistantCommand command) {
    switch (command) {
        case AssistantCommand::Tasks:
            return "Tasks";
        case AssistantCommand::Customization:
            return "Customization";
        case AssistantCommand::Dancing:
            return "Dancing";
        case AssistantCommand::None:
            break;
    }
    return "None";
}

namespace Services::TextSpeech {

::AssistantCommand ApiContextEntry::GetAssistantCommandFunctionCall() const {
    // The first tool call with the command function's name decides. If its arguments are missing
    // or malformed the result is None, and later calls are not tried.
    for (const auto& tool : tools) {
        if (!tool.function || tool.function->name != CommandFunctionData::Name) continue;
        const auto& arguments = tool.function->parsedArguments;
        if (!arguments || !arguments->is_object()) return ::AssistantCommand::None;
        auto action = arguments->find(CommandFunctionData::ActionType);
        // The type is checked first because get_ref throws when the value is not a string.
        if (action == arguments->end() || !action->is_string()) return ::AssistantCommand::None;
        return ParseAssistantCommand(action->get_ref<const std::string&>())
            .value_or(::AssistantCommand::None);
    }
    return ::AssistantCommand::None;
}

Response::Response(std::string content, std::vector<Suggestion> suggestions, std::string clipPath,
                   std::string emotion, ::AssistantCommand assistantCommand)
    : Content(std::move(content)),
      Emotion(std::move(emotion)),
      Suggestions(std::move(suggestions)),
      AssistantCommand(assistantCommand),
      ClipPath(std::move(clipPath)) {}

}  // namespace Services::TextSpeech
