#pragma once
// The chat service: its start-up (remote settings and texts, the personalised instructions, the
// conversation template), the request core (one conversation turn, one-off requests with an
// instruction of their own, the exchange with the relay and the reading of its answers) and the
// pet's own first words (greeting, tutorial, tired and onboarding lines).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/context/personalisation.h"
#include "assistant/i_assistant_service.h"
#include "assistant/relay/relay_documents.h"
#include "assistant/relay/relay_endpoint.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "di/injection.h"
#include "foundation/configs/remote_config_records.h"
#include "foundation/utils/events.h"

namespace Services::Analytics {
class IAnalyticsService;
}
namespace Services::AppInfo {
class IAppInfoService;
}
namespace Services::AppState {
struct AppNetworkStatusChangeSignal;
}
namespace Services::RemoteConfig {
class IRemoteConfigService;
}
namespace Services::SavingService {
class ISavingService;
template <class T>
class ISaveContainer;
}  // namespace Services::SavingService
namespace Services::UserOnBoarding {
class IUserOnBoardingService;
}
namespace Di {
class SignalBus;
}
namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer {
class ITextToSpeechPlayerWrapper;
}

namespace Services::TextSpeech {

// A transfer that failed: no connection, a time-out, an error status or an unreadable reply. The
// message carries the transfer's error text, never a body or a header.
class RelayRequestException : public System::Exception {
  public:
    using System::Exception::Exception;
};

// What the request core uses of its neighbours; each may be left empty.
struct AssistantServiceDependencies {
    std::function<void(std::int32_t)> spendTokens;  // the token economy's SpendTokens
    Services::Analytics::IAnalyticsService* analytics = nullptr;
    std::function<std::int32_t()> readResponseCount;  // "ASSISTANT/RESPONSE_COUNT"
    std::function<void(std::int32_t)> writeResponseCount;
    std::function<double()> daysSinceInstall;
};

// The service's neighbours in the composed app. Remote configuration is required; the others may
// be left empty (tests, early start-up).
struct AssistantCollaborators {
    std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfig;
    std::shared_ptr<SavingService::ISavingService> savingService;
    std::shared_ptr<UserOnBoarding::IUserOnBoardingService> onBoardingService;
    std::shared_ptr<AppInfo::IAppInfoService> appInfoService;
    std::shared_ptr<Analytics::IAnalyticsService> analyticsService;
    std::shared_ptr<Di::SignalBus> signalBus;
    std::shared_ptr<
        UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::ITextToSpeechPlayerWrapper>
        textToSpeechPlayer;
    std::function<void(std::int32_t)> spendTokens;  // the token economy's SpendTokens
    std::function<bool()> tokensAvailable;          // the token economy's IsAvailable; empty: always
    // The service SDK's IP-geolocation country; none while it has not given one.
    std::function<std::optional<std::string>()> deviceCountry;
    // The device speech bridges' single instances, made on the first call; empty: none.
    std::function<class SpeechToText*()> speechToText;
    std::function<class TextToSpeech*()> textToSpeech;
};

class AssistantService : public IAssistantService {
  public:
    using Interfaces = Di::Interfaces<IAssistantService>;
    static constexpr const char* AnalyticsName = "assist";
    static constexpr const char* ResponseCountKey = "ASSISTANT/RESPONSE_COUNT";

    // The request core alone, its neighbours as functions.
    AssistantService(RelaySettings settings, AssistantServiceDependencies dependencies);
    // The whole service; Bootstrap reads the rest.
    AssistantService(RelaySettings settings, AssistantCollaborators collaborators);
    ~AssistantService() override;

    Async::Task<Response> MakeRequest(std::string input, Async::CancellationToken token = {},
                                      std::string role = "user", bool updateTokens = true,
                                      bool updateContext = true) override;
    Async::Task<Response> MakeSystemRequest(
        std::string input, bool cached, std::string assistantContext = "",
        std::string suggestionsContext = "",
        std::optional<GenerateTTSParameters> ttsParamsOverride = std::nullopt,
        bool setAsLastResponse = false);
    // POSTs `bodyJsonString` with the relay key to `url`, which must lie on the relay's origin;
    // bounded by the settings' time-out.
    Async::Task<std::string> Post(std::string url, std::string bodyJsonString,
                                  Async::CancellationToken token = {});

    // The answer's own suggestions: the structured ones with content, else those written into its
    // text. An answer without any yields none (an earlier answer's are not shown again).
    std::vector<Suggestion> ExtractSuggestions(const ApiContextEntry& entry);
    static std::string ClearString(std::string_view input);

    // Takes the relay's base address when it passes the settings' checks; otherwise logs why and
    // leaves the service without a relay (requests then fail). Returns whether it was taken.
    bool SetApiServerUrl(std::string url);
    const std::string& ApiServerUrl() const { return _apiServerUrl; }
    const RelaySettings& Settings() const { return _settings; }

    // The conversation template. Replacing it during a turn keeps the replacement: the turn's
    // outcome is then not written over it.
    const ApiRequestBody& CurrentBody() const override { return _currentBody; }
    void SetCurrentBody(ApiRequestBody body);

    bool IsProcessing() const override { return _isProcessing; }
    const std::optional<Response>& LastResponse() const override { return _lastResponse; }
    void SetLastResponse(std::optional<Response> response) override { _lastResponse = std::move(response); }
    std::int32_t ResponseCount() const override;
    const std::vector<Suggestion>& LastSuggestions() const { return _lastSuggestions; }

    // Start-up and context.
    Async::Task<> Bootstrap() override;
    void ClearContext() override;
    // The template with its placeholders filled from the device and the child's data.
    FilledInstruction PrepareContext(std::string_view instructionTemplate) const;
    bool IsAvailable() override;
    bool IsBootstrapped() const override { return _isBootstrapped; }
    void SetIsBootstrapped(bool value) override { _isBootstrapped = value; }
    bool IsTiredAnimationWasPlayed() const override { return _isTiredAnimationWasPlayed; }
    void SetIsTiredAnimationWasPlayed(bool value) override { _isTiredAnimationWasPlayed = value; }
    std::int32_t AssistantDelay() const override { return _assistantDelay; }
    class SpeechToText* SpeechToText() const override {
        return _speechToText;
    }
    class TextToSpeech* TextToSpeech() const override {
        return _textToSpeech;
    }
    const std::function<void()>& OnTokensLimitPassed() const override { return _onTokensLimitPassed; }
    void SetOnTokensLimitPassed(std::function<void()> callback) override {
        _onTokensLimitPassed = std::move(callback);
    }
    const ResponsePreparedCallback& OnOnBoardingResponsePrepared() const override {
        return _onResponsePrepared;
    }
    void SetOnOnBoardingResponsePrepared(ResponsePreparedCallback callback) override {
        _onResponsePrepared = std::move(callback);
    }

    // The pet's own first words.
    Async::Task<Response> MakeGreetPreFlyRequest() override;
    Async::Task<Response> MakeTutorialPreFlyRequest() override;
    Async::Task<std::optional<Response>> MakeTiredRequest() override;
    Async::Task<OnBoardingResponsePtr> MakeGreetOnBoardingRequest(
        GreetOnBoardingStep step, bool useSuggestionsContext,
        std::optional<GenerateTTSParameters> ttsParamsOverride, bool setAsLastResponse) override;
    // Prepares the lines of the remote "onBoardingStepsForPrepare" one after another. A line that
    // cannot be had now is left out (it is requested again when it is played), so the app starts
    // without it.
    Async::Task<> PrepareOnBoardingResponses();
    Async::Task<> PrepareOnBoardingResponse(GreetOnBoardingStep step,
                                            GenerateTTSParameters ttsParamsOverride);
    OnBoardingResponsePtr GetPreparedGreetOnBoardingRequest(GreetOnBoardingStep step) const override;
    const PreparedResponses& PreparedOnBoardingResponses() const override {
        return _preparedOnBoardingResponses;
    }
    Async::Task<OnBoardingResponsePtr> SetOnBoardingResponse(GreetOnBoardingStep stepType,
                                                             bool useSuggestionContext) override;
    ResponseTasks SetOnBoardingResponsesBulk(const std::map<GreetOnBoardingStep, bool>& parameters) override;

    Utils::Events::Event<>& UserRequestPerformed() { return _userRequestPerformed; }
    Utils::Events::Event<>& AssistantResponded() { return _assistantResponded; }

    // Settings of the start-up.
    std::int32_t MaxContextLength = 10;
    std::int32_t suggestionsCount = 3;
    bool GenerateTTS = false;
    std::string TTSVoice;
    float TTSSpeed = 1.0f;
    std::int32_t targetChatDays = 10;
    std::int32_t targetChatLength = 10;
    std::string Context;
    std::string SuggestionsContext;
    std::string EmotionContext;
    std::string ToolsSetup;
    std::string Model;
    std::vector<std::string> Agents{"completion", "suggestions", "TTS"};
    std::string CurrentLangISO = "en";
    // Start-up values and the remote prompt texts.
    std::string PreFlyRequestText;
    std::string TutorialText;
    std::vector<Configs::GreetOnBoardingTextStep> GreetOnBoardingText;
    std::optional<Configs::LanguageString> tiredRequest;
    std::string tiredMoobleSuggestionsContext;
    float onBoardingGreetTTSSpeed = 0.7f;
    float assistantSpeed = 2.0f;  // the device synthesiser's rate

  private:
    // Whether an instruction carries something about one child or device, so that an answer made
    // with it must not come from, or go into, the shared cache.
    bool HoldsPersonalData(const std::string& instruction) const;
    Async::Task<Response> MakeGreeting(std::string prompt);
    std::optional<Configs::LanguageString> GetLanguageStringFromRC(const std::string& key) const;
    void SetUpSpeechBridges();
    void SetupRemoteTexts();
    // Reads the remote template of `key` and fills it, remembering whether it came out personal.
    std::string PrepareInstruction(const std::string& key);
    void PrepareInstructions();
    ApiRequestBody NewConversation() const;
    void OnPersonalDataUpdated();
    void OnNetworkStatusChange(const AppState::AppNetworkStatusChangeSignal& signal);
    std::vector<PlaceholderValue> PlaceholderValues() const;

    Response MakeResponse(const ApiContextEntry& entry, const std::string& clipUrl);
    std::string Endpoint(std::string_view path) const;
    void TrackTurn(const ApiResponseBody& answer);
    void TrimContext(std::vector<ApiContextEntry>& context) const;

    RelaySettings _settings;
    AssistantServiceDependencies _dependencies;
    std::string _apiServerUrl;
    std::optional<UrlOrigin> _relayOrigin;
    ApiRequestBody _currentBody;
    std::uint64_t _bodyGeneration = 0;
    bool _isProcessing = false;
    std::optional<Response> _lastResponse;
    std::vector<Suggestion> _lastSuggestions;
    Utils::Events::InvokableEvent<> _userRequestPerformed;
    Utils::Events::InvokableEvent<> _assistantResponded;

    AssistantCollaborators _collaborators;
    std::shared_ptr<SavingService::ISaveContainer<std::int32_t>> _responseCount;
    // The last instruction filled from each remote template.
    std::map<std::string, FilledInstruction> _instructions;
    std::int32_t _assistantDelay = 1;
    bool _remoteTextsInitialized = false;
    bool _subscribedToNetwork = false;
    bool _subscribedToPersonalData = false;
    bool _isBootstrapped = false;
    bool _isTiredAnimationWasPlayed = false;
    class SpeechToText* _speechToText = nullptr;
    class TextToSpeech* _textToSpeech = nullptr;
    std::function<void()> _onTokensLimitPassed;
    ResponsePreparedCallback _onResponsePrepared;
    PreparedResponses _preparedOnBoardingResponses;
    std::optional<ResponseTasks> _onBoardingResponseTasks;
};

}  // namespace Services::TextSpeech
