#pragma once
// One prepared line of the greeting onboarding: an answer that knows its step.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assistant/relay/relay_documents.h"
#include "foundation/configs/remote_config_records.h"

namespace Services::TextSpeech {

class OnBoardingResponse : public Response {
  public:
    OnBoardingResponse() = default;
    OnBoardingResponse(Configs::GreetOnBoardingStep step, std::string content,
                       std::vector<Suggestion> suggestions, std::string clipPath, std::string emotion,
                       ::AssistantCommand assistantCommand)
        : Response(std::move(content), std::move(suggestions), std::move(clipPath), std::move(emotion),
                   assistantCommand),
          Step(step) {}

    Configs::GreetOnBoardingStep Step = Configs::GreetOnBoardingStep::Greet;
};

// Shared, since the voice players know a line prepared ahead by its identity; null when absent.
using OnBoardingResponsePtr = std::shared_ptr<OnBoardingResponse>;

}  // namespace Services::TextSpeech
