#pragma once
// The chat service as the start-up, the chat screen, the greeting onboarding and the tutorials see
// it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "assistant/on_boarding_response.h"
#include "assistant/relay/relay_documents.h"
#include "async/cancellation.h"
#include "async/task.h"

namespace Services::TextSpeech {

// The device speech bridges; the service creates them at start-up.
class SpeechToText;
class TextToSpeech;

class IAssistantService {
  public:
    // Called with i / n after the i-th (0-based) of n greeting answers has been prepared.
    using ResponsePreparedCallback = std::function<void(float)>;
    using GreetOnBoardingStep = Configs::GreetOnBoardingStep;
    using PreparedResponses = std::map<GreetOnBoardingStep, OnBoardingResponsePtr>;
    using ResponseTasks = std::map<GreetOnBoardingStep, Async::Task<OnBoardingResponsePtr>>;

    virtual ~IAssistantService() = default;

    // Invoked by the chat screen, the greeting onboarding and the tutorials when a turn is refused
    // for lack of tokens; the assistant tutorial assigns it.
    virtual const std::function<void()>& OnTokensLimitPassed() const = 0;
    virtual void SetOnTokensLimitPassed(std::function<void()> callback) = 0;
    // The conversation template: the conversation so far and the request settings.
    virtual const ApiRequestBody& CurrentBody() const = 0;
    // The answer the chat screen replays when it becomes active again.
    virtual const std::optional<Response>& LastResponse() const = 0;
    virtual void SetLastResponse(std::optional<Response> response) = 0;
    // Seconds the chat screen waits before it shows an answer.
    virtual std::int32_t AssistantDelay() const = 0;
    // True while a conversation turn is in flight.
    virtual bool IsProcessing() const = 0;

    // One conversation turn; the chat screen passes role "user" and true for both flags.
    virtual Async::Task<Response> MakeRequest(std::string input, Async::CancellationToken token = {},
                                              std::string role = "user", bool updateTokens = true,
                                              bool updateContext = true) = 0;
    // Reads the remote settings, creates the speech bridges, builds the chat instructions, loads
    // the remote texts, opens the response counter and prepares the greeting answers. Throws when
    // the service cannot start.
    virtual Async::Task<> Bootstrap() = 0;
    // Starts a new, empty conversation with the current instructions.
    virtual void ClearContext() = 0;

    // The pet's own first words: the greeting of the chat screen (after the assistant tutorial,
    // and during it), and the line that it is tired (none without a tired prompt).
    virtual Async::Task<Response> MakeGreetPreFlyRequest() = 0;
    virtual Async::Task<Response> MakeTutorialPreFlyRequest() = 0;
    virtual Async::Task<std::optional<Response>> MakeTiredRequest() = 0;
    // The line of one greeting-onboarding step with its voice prepared; none when the step has no
    // prompt.
    virtual Async::Task<OnBoardingResponsePtr> MakeGreetOnBoardingRequest(
        GreetOnBoardingStep step, bool useSuggestionsContext,
        std::optional<GenerateTTSParameters> ttsParamsOverride, bool setAsLastResponse) = 0;
    virtual OnBoardingResponsePtr GetPreparedGreetOnBoardingRequest(GreetOnBoardingStep step) const = 0;
    virtual const PreparedResponses& PreparedOnBoardingResponses() const = 0;
    // The line a step is about to play, prepared or requested now, with the step's emotion.
    virtual Async::Task<OnBoardingResponsePtr> SetOnBoardingResponse(GreetOnBoardingStep stepType,
                                                                     bool useSuggestionContext) = 0;
    // Requests several lines at once (the flag of each is its useSuggestionContext).
    virtual ResponseTasks SetOnBoardingResponsesBulk(
        const std::map<GreetOnBoardingStep, bool>& parameters) = 0;

    // Whether the chat may take a turn (the token economy decides).
    virtual bool IsAvailable() = 0;
    virtual bool IsBootstrapped() const = 0;
    virtual void SetIsBootstrapped(bool value) = 0;
    virtual bool IsTiredAnimationWasPlayed() const = 0;
    virtual void SetIsTiredAnimationWasPlayed(bool value) = 0;
    // Answered turns of the child, kept across sessions.
    virtual std::int32_t ResponseCount() const = 0;
    // None before Bootstrap.
    virtual class SpeechToText* SpeechToText() const = 0;
    virtual class TextToSpeech* TextToSpeech() const = 0;

    // Called during Bootstrap, once per prepared greeting answer; never when onboarding is off or
    // there is nothing to prepare. Empty when nobody listens.
    virtual const ResponsePreparedCallback& OnOnBoardingResponsePrepared() const = 0;
    virtual void SetOnOnBoardingResponsePrepared(ResponsePreparedCallback callback) = 0;
};

}  // namespace Services::TextSpeech
