#pragma once
// The chat service's request core: one conversation turn, one-off requests with an instruction of
// their own, the exchange with the relay and the reading of its answers. Start-up (settings,
// instructions, personalisation) fills the members below before the first request.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/relay/relay_documents.h"
#include "assistant/relay/relay_endpoint.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "foundation/utils/events.h"

namespace Services::Analytics {
class IAnalyticsService;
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

class AssistantService {
  public:
    static constexpr const char* AnalyticsName = "assist";

    AssistantService(RelaySettings settings, AssistantServiceDependencies dependencies);
    virtual ~AssistantService() = default;

    Async::Task<Response> MakeRequest(std::string input, Async::CancellationToken token = {},
                                      std::string role = "user", bool updateTokens = true,
                                      bool updateContext = true);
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
    const ApiRequestBody& CurrentBody() const { return _currentBody; }
    void SetCurrentBody(ApiRequestBody body);

    bool IsProcessing() const { return _isProcessing; }
    const std::optional<Response>& LastResponse() const { return _lastResponse; }
    void SetLastResponse(std::optional<Response> response) { _lastResponse = std::move(response); }
    std::int32_t ResponseCount() const;
    const std::vector<Suggestion>& LastSuggestions() const { return _lastSuggestions; }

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

  private:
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
};

}  // namespace Services::TextSpeech
