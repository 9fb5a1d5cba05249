// The pet's own first words: the chat screen's greeting, the tired line and the lines of the
// greeting onboarding, some of them prepared with their voice during the start-up.
#include <exception>
#include <utility>

#include "assistant/assistant_service.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "foundation/services/remote_config/i_remote_config_service.h"

// Calls are made into named tasks before they are awaited: GCC 12 destroys the temporaries of
// an argument list inside a co_await expression twice.
namespace Services::TextSpeech {
namespace {

using Configs::GreetOnBoardingStep;
using Configs::GreetOnBoardingStepName;

}  // namespace

// The relay's shared cache is asked for only while the child has no usable name; a missing
// onboarding service or a name that cleans to nothing counts as nameless.
Async::Task<Response> AssistantService::MakeGreeting(std::string prompt) {
    const bool nameless =
        !_collaborators.onBoardingService ||
        CleanChildText(_collaborators.onBoardingService->ChildName(), ChildTextLimits::Name).empty();
    auto request = MakeSystemRequest(std::move(prompt), nameless, "", "", std::nullopt, true);
    Response response = co_await request;
    _lastResponse = response;
    co_return response;
}

Async::Task<Response> AssistantService::MakeGreetPreFlyRequest() {
    return MakeGreeting(PreFlyRequestText);
}

Async::Task<Response> AssistantService::MakeTutorialPreFlyRequest() {
    return MakeGreeting(TutorialText);
}

Async::Task<std::optional<Response>> AssistantService::MakeTiredRequest() {
    const bool cached =
        !_collaborators.onBoardingService ||
        CleanChildText(_collaborators.onBoardingService->ChildName(), ChildTextLimits::Name).empty();
    // Refreshed before the check below, so it changes even when there is no tired text and no
    // request follows.
    tiredMoobleSuggestionsContext = PrepareInstruction("tiredMoobleSuggestionsContext");
    if (!tiredRequest || tiredRequest->Text.empty()) co_return std::nullopt;
    // Copied because the text is logged again after the await, when tiredRequest may have been
    // replaced.
    const std::string prompt = tiredRequest->Text;
    // Should the suggestions text be empty, MakeSystemRequest falls back to SuggestionsContext.
    auto request = MakeSystemRequest(prompt, cached, "", tiredMoobleSuggestionsContext, std::nullopt, true);
    Response response = co_await request;
    Engine::Debug::Log("[Assistant] Tired request is: " + prompt);
    // The length only: the answer is written for one child.
    Engine::Debug::Log("[Assistant] Tired text is: " + std::to_string(response.Content.size()) + " bytes");
    co_return response;
}

// Returns null only for a step without an entry; a failing relay request throws to the caller
// instead.
Async::Task<OnBoardingResponsePtr> AssistantService::MakeGreetOnBoardingRequest(
    GreetOnBoardingStep step, bool useSuggestionsContext,
    std::optional<GenerateTTSParameters> ttsParamsOverride, bool setAsLastResponse) {
    // Points into GreetOnBoardingText, so it is used only before the first await: the list could
    // change during one.
    const Configs::GreetOnBoardingTextStep* entry = nullptr;
    for (const auto& candidate : GreetOnBoardingText)
        if (candidate.type == step) {
            entry = &candidate;
            break;
        }
    if (!entry) {
        Engine::Debug::Log("[OnBoarding][Assistant] no step for " + GreetOnBoardingStepName(step));
        co_return nullptr;
    }
    std::string prompt;
    for (const auto& text : entry->languageTexts)
        if (text.Language == CurrentLangISO) {
            prompt = text.Text;
            break;
        }
    // With texts for "en" and "de" and the language "fr", the "en" text is taken, being first. An
    // empty text in the right language falls back the same way.
    if (prompt.empty() && !entry->languageTexts.empty()) prompt = entry->languageTexts.front().Text;

    auto request = MakeSystemRequest(std::move(prompt), true, "", "", ttsParamsOverride, setAsLastResponse);
    Response response = co_await request;
    // Without the suggestions flag the line gets an empty list, although MakeSystemRequest has
    // already stored those it read in _lastSuggestions.
    auto line = std::make_shared<OnBoardingResponse>(
        step, response.Content, useSuggestionsContext ? response.Suggestions : std::vector<Suggestion>{},
        response.ClipPath, response.Emotion, response.AssistantCommand);
    Engine::Debug::Log("[OnBoarding][Assistant] step " + GreetOnBoardingStepName(step) + " prepare");
    if (_collaborators.textToSpeechPlayer) {
        // The relay's voice tells replies apart by identity, so the object voiced here must be the
        // very one returned and later played; a copy would not find its clip.
        auto voicing =
            _collaborators.textToSpeechPlayer->PrepareTemporaryFile(line, Async::CancellationToken{});
        co_await voicing;
    }
    Engine::Debug::Log("[OnBoarding][Assistant] step " + GreetOnBoardingStepName(step) + " continue");
    co_return line;
}

Async::Task<> AssistantService::PrepareOnBoardingResponses() {
    if (!_collaborators.onBoardingService || !_collaborators.onBoardingService->IsOnBoardingEnabled())
        co_return;
    // Used without a check, so a remote configuration has to be there once onboarding is enabled.
    auto& config = *_collaborators.remoteConfig;
    onBoardingGreetTTSSpeed = static_cast<float>(config.GetValue("onBoardingGreetTTSSpeed").DoubleValue());
    const auto steps = config.GetValue<std::vector<GreetOnBoardingStep>>("onBoardingStepsForPrepare");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The steps run one after another, and each has its own guard: a failed request or a step
        // listed twice costs that line alone, and the loop goes on.
        try {
            auto preparing =
                PrepareOnBoardingResponse(steps[i], GenerateTTSParameters{TTSVoice, onBoardingGreetTTSSpeed});
            co_await preparing;
        } catch (const std::exception& error) {
            // The app starts without this line; it is asked for again when the greeting plays it.
            Engine::Debug::LogWarning("[OnBoarding][Assistant] step " + GreetOnBoardingStepName(steps[i]) +
                                      " not prepared: " + error.what());
        }
        // Reported after a failed step too, so progress does not stall. An empty list never gets
        // here, which keeps the division from meeting zero.
        if (_onResponsePrepared)
            _onResponsePrepared(static_cast<float>(i) / static_cast<float>(steps.size()));
    }
}

Async::Task<> AssistantService::PrepareOnBoardingResponse(GreetOnBoardingStep step,
                                                          GenerateTTSParameters ttsParamsOverride) {
    // Checked before the request, so a repeated step costs no second call;
    // PrepareOnBoardingResponses catches this and logs it.
    if (_preparedOnBoardingResponses.count(step))
        throw System::InvalidOperationException("The step is listed twice");
    // Only the ForChild step keeps its suggestions. The last argument leaves the last response
    // alone, since these lines are made ahead of their use.
    auto request =
        MakeGreetOnBoardingRequest(step, step == GreetOnBoardingStep::ForChild, ttsParamsOverride, false);
    auto line = co_await request;
    // A null line is not stored, so SetOnBoardingResponse finds nothing for the step and asks
    // again.
    if (line) _preparedOnBoardingResponses.emplace(step, std::move(line));
}

OnBoardingResponsePtr AssistantService::GetPreparedGreetOnBoardingRequest(GreetOnBoardingStep step) const {
    auto found = _preparedOnBoardingResponses.find(step);
    if (found == _preparedOnBoardingResponses.end()) return nullptr;
    return found->second;
}

Async::Task<OnBoardingResponsePtr> AssistantService::SetOnBoardingResponse(GreetOnBoardingStep stepType,
                                                                           bool useSuggestionContext) {
    Engine::Debug::Log("[Audio][Assistant] set on boarding prepare response 1");
    ClearContext();
    // A line prepared earlier is taken as it is, with the suggestions it was made with;
    // useSuggestionContext counts only when a new request is needed.
    OnBoardingResponsePtr line = GetPreparedGreetOnBoardingRequest(stepType);
    if (!line) {
        auto request = MakeGreetOnBoardingRequest(stepType, useSuggestionContext, std::nullopt, true);
        line = co_await request;
    }
    if (!line) {
        Engine::Debug::Log("[Audio][Assistant] prepared response is null");
        co_return nullptr;
    }
    // Replaces the emotion the relay sent, and with no emotion for the step leaves it empty. The
    // line is shared, so other holders of it see the change.
    line->Emotion = _collaborators.onBoardingService
                        ? _collaborators.onBoardingService->GetEmotionByStep(stepType).value_or("")
                        : "";
    // Keeps a line made just now as well, so the next call for this step needs no request.
    _preparedOnBoardingResponses.insert_or_assign(stepType, line);
    co_return line;
}

IAssistantService::ResponseTasks AssistantService::SetOnBoardingResponsesBulk(
    const std::map<GreetOnBoardingStep, bool>& parameters) {
    // Starts with an empty map, letting go of the tasks kept from an earlier call.
    _onBoardingResponseTasks.emplace();
    for (const auto& [step, useSuggestionContext] : parameters) {
        const std::string name = GreetOnBoardingStepName(step);
        const std::string flag = useSuggestionContext ? "True" : "False";
        Engine::Debug::Log("[Assistant] Set Onboarding Response for [" + name + ", " + flag + "] " + name +
                           " " + flag);
        _onBoardingResponseTasks->insert_or_assign(step, SetOnBoardingResponse(step, useSuggestionContext));
    }
    // The caller gets its own map, which a later call does not empty.
    return *_onBoardingResponseTasks;
}

}  // namespace Services::TextSpeech
