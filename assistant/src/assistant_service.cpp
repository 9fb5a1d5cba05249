/*
 * Turns a prompt into a relay request and the relay's JSON into a Response. MakeRequest carries on
 * the conversation kept in _currentBody, while MakeSystemRequest sends a lone system entry and
 * leaves that conversation alone. Both pass through Endpoint, Post, DecodeResponse and
 * MakeResponse, so SetApiServerUrl must have accepted an address first, and a failure leaves as an
 * exception, not as an empty answer. MakeResponse reads the suggestions and the cleaned text from
 * the same raw content, so what ClearString cuts is not lost to the suggestions.
 */
#include "assistant/assistant_service.h"

#include <algorithm>
#include <utility>

#include "assistant/relay/relay_json.h"
#include "assistant/relay/suggestion_scanner.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "foundation/services/analytics/i_analytics_service.h"

namespace Services::TextSpeech {
namespace {

// Clears the flag on every way out of a turn.
class ProcessingScope {
  public:
    explicit ProcessingScope(bool& flag) : _flag(flag) { _flag = true; }
    ~ProcessingScope() { _flag = false; }
    // A copy would clear the flag as soon as the first of the two scopes ended.
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

  private:
    bool& _flag;
};

// Every non-overlapping occurrence, left to right, in one pass.
void RemoveAll(std::string& text, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (auto found = text.find(what); found != std::string::npos; found = text.find(what, pos)) {
        out.append(text, pos, found - pos);
        // Goes on behind the match, so overlaps do not count: taking "===" out of "====" leaves
        // "=". An empty search text would be found at the same place forever, so it must not be
        // passed.
        pos = found + what.size();
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

void Trim(std::string& text, char c) {
    auto first = text.find_first_not_of(c);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    // The tail goes first: cutting the front would shift the text and make the positions wrong for
    // the second cut.
    text.erase(text.find_last_not_of(c) + 1);
    text.erase(0, first);
}

}  // namespace

AssistantService::AssistantService(RelaySettings settings, AssistantServiceDependencies dependencies)
    : _settings(std::move(settings)), _dependencies(std::move(dependencies)) {}

// Address and origin are kept or dropped together. A refusal also forgets an address accepted
// earlier, so later requests throw in Endpoint until a good one is set.
bool AssistantService::SetApiServerUrl(std::string url) {
    try {
        _relayOrigin = CheckRelayAddress(url, _settings);
        _apiServerUrl = std::move(url);
        return true;
    } catch (const RelayAddressException& error) {
        Engine::Debug::LogWarning(std::string("[Assistant] relay address refused: ") + error.what());
        _relayOrigin.reset();
        _apiServerUrl.clear();
        return false;
    }
}

void AssistantService::SetCurrentBody(ApiRequestBody body) {
    _currentBody = std::move(body);
    // Raised on each replacement, even by an equal body; a MakeRequest still waiting for its
    // answer compares it to learn that its copy is outdated.
    ++_bodyGeneration;
}

std::int32_t AssistantService::ResponseCount() const {
    return _dependencies.readResponseCount ? _dependencies.readResponseCount() : 0;
}

std::string AssistantService::Endpoint(std::string_view path) const {
    if (_apiServerUrl.empty()) throw RelayRequestException("No relay address has been accepted");
    return _apiServerUrl + std::string(path);
}

void AssistantService::TrimContext(std::vector<ApiContextEntry>& context) const {
    // The newest entries stay: with a limit of 10 and 13 entries the first 3 go. A negative limit
    // counts as 0 and empties the list, where a plain cast would make it huge.
    const auto keep = static_cast<std::size_t>(std::max(MaxContextLength, 0));
    if (context.size() > keep)
        context.erase(context.begin(), context.end() - static_cast<std::ptrdiff_t>(keep));
}

Async::Task<Response> AssistantService::MakeRequest(std::string input, Async::CancellationToken token,
                                                    std::string role, bool updateTokens, bool updateContext) {
    // Runs before the body is copied and before anything can fail, so listeners hear of turns that
    // fail later, and a body they replace here is the one sent.
    if (role == "user") _userRequestPerformed.Invoke();
    ProcessingScope processing(_isProcessing);
    const std::uint64_t generation = _bodyGeneration;

    ApiContextEntry entry;
    entry.role = role;
    entry.content = input;
    ApiRequestBody body = _currentBody;
    if (updateContext) {
        // The child's entry stays when a turn fails; a retry of that same unanswered entry is not
        // added twice, and earlier failures are cut so the conversation stays bounded.
        auto& conversation = _currentBody.context;
        // If "hello" failed, the list still ends with that user entry and it is used again. After
        // an answered "hello" the last entry is the assistant's, so a second "hello" is added as
        // new.
        const bool retry = !conversation.empty() && conversation.back().role == role &&
                           conversation.back().content == entry.content;
        if (!retry) {
            // Trimmed before the new entry is added, so with a limit of 10 a request can carry 11
            // entries.
            TrimContext(conversation);
            conversation.push_back(entry);
        }
        body.context = conversation;
    } else {
        // Goes into this request's copy only; the stored conversation does not learn of it.
        body.context.push_back(entry);
    }
    body.generateTTS = GenerateTTS;
    body.ttsParams = {TTSVoice, TTSSpeed};

    std::string text = co_await Post(Endpoint(APIURL), EncodeRequest(body), token);
    ApiResponseBody answer = DecodeResponse(text);
    if (!answer.entry.content)
        throw InvalidRelayReplyException("Invalid server response (" + std::to_string(text.size()) +
                                         " bytes)");
    // Whatever role the relay sent is replaced, since this entry goes back to it as context in
    // later turns.
    answer.entry.role = "assistant";
    Response response = MakeResponse(answer.entry, answer.clipUrl);

    // A body replaced meanwhile (a cleared context, new personal data) is not written over.
    if (updateContext && generation == _bodyGeneration) {
        body.context.push_back(answer.entry);
        // With a limit of 10, the 11 entries sent and the answer make 12, and the oldest 2 are
        // dropped.
        TrimContext(body.context);
        _currentBody = std::move(body);
    }
    // Reached only with a decoded answer, so a failed turn spends nothing.
    if (updateTokens && _dependencies.spendTokens) _dependencies.spendTokens(answer.totalTokensUsage);
    // Cleared ahead of the scope's own end so that the listeners invoked below already find the
    // service idle.
    _isProcessing = false;

    if (role == "user") {
        // An answer that carries a command leaves the last response as it was.
        if (response.AssistantCommand == ::AssistantCommand::None) _lastResponse = response;
        TrackTurn(answer);
    }
    _assistantResponded.Invoke();
    co_return response;
}

void AssistantService::TrackTurn(const ApiResponseBody& answer) {
    const std::int32_t count = ResponseCount();
    if (_dependencies.analytics) {
        // The length only: the answer is written for one child and stays out of analytics.
        _dependencies.analytics->TrackEvent(
            AnalyticsName, "response",
            Analytics::MakeParameters(
                {{"content", static_cast<std::int64_t>(answer.entry.content->size())},
                 {"total_token_usage", static_cast<std::int64_t>(answer.totalTokensUsage)}}));
        const bool withinDays = _dependencies.daysSinceInstall &&
                                _dependencies.daysSinceInstall() <= static_cast<double>(targetChatDays);
        // The count is the one before this turn is added, and the test is for equality, so a
        // counter rising by one meets the target once. A zero target or an unknown install age
        // turns the event off.
        if (targetChatLength != 0 && targetChatDays != 0 && withinDays && count == targetChatLength)
            _dependencies.analytics->TrackEvent("target_chat", "length_achieved");
    }
    if (_dependencies.writeResponseCount) _dependencies.writeResponseCount(count + 1);
}

// `cached` is a request, not a promise: personal data in either setup text turns it off. The input
// is not checked for it, but it goes into the request key.
Async::Task<Response> AssistantService::MakeSystemRequest(
    std::string input, bool cached, std::string assistantContext, std::string suggestionsContext,
    std::optional<GenerateTTSParameters> ttsParamsOverride, bool setAsLastResponse) {
    const GenerateTTSParameters tts = ttsParamsOverride.value_or(GenerateTTSParameters{TTSVoice, TTSSpeed});
    ApiContextEntry system;
    system.role = "system";
    system.content = input;
    const std::string& contextSetup = assistantContext.empty() ? Context : assistantContext;
    const std::string& suggestionsSetup =
        suggestionsContext.empty() ? SuggestionsContext : suggestionsContext;

    // An instruction with one child's or device's data in it must not be keyed by the prompt
    // alone: the relay would hand its answer to every other child with the same prompt.
    if (cached && (HoldsPersonalData(contextSetup) || HoldsPersonalData(suggestionsSetup))) cached = false;

    // Both documents carry the same settings; the wire order is each document's own.
    auto withSettings = [&](auto body) {
        body.context = {system};
        body.contextSetup = contextSetup;
        body.suggestionsSetup = suggestionsSetup;
        body.emotionSetup = EmotionContext;
        body.ttsParams = tts;
        body.toolsSetup = ToolsSetup;
        body.model = Model;
        body.agents = Agents;
        body.generateTTS = GenerateTTS;
        return body;
    };
    std::string json;
    if (cached) {
        CachedApiRequestBody body = withSettings(CachedApiRequestBody{});
        body.requestKey = MakeRequestKey(CurrentLangISO, input);
        body.langKey = CurrentLangISO;
        json = EncodeRequest(body);
    } else {
        ApiRequestBody body = withSettings(ApiRequestBody{});
        body.streamTTS = true;
        json = EncodeRequest(body);
    }

    // The same flag picked the document above and picks the path here; the two must agree. No
    // token is handed on, so callers cannot cancel this request.
    std::string text = co_await Post(Endpoint(cached ? CACHED_APIURL : APIURL), std::move(json));
    ApiResponseBody answer = DecodeResponse(text);
    if (!answer.entry.content)
        throw InvalidRelayReplyException("Invalid server response (" + std::to_string(text.size()) +
                                         " bytes)");
    Response response = MakeResponse(answer.entry, answer.clipUrl);
    if (setAsLastResponse) _lastResponse = response.Copy();
    co_return response;
}

// The content must be present, as it is read unchecked; both callers throw before this when it is
// absent. An empty content is accepted.
Response AssistantService::MakeResponse(const ApiContextEntry& entry, const std::string& clipUrl) {
    std::vector<Suggestion> suggestions = ExtractSuggestions(entry);
    // With a count of 3 and 5 suggestions, the first 3 reach the response, while _lastSuggestions
    // keeps all 5. A negative count gives none.
    if (suggestions.size() > static_cast<std::size_t>(std::max(suggestionsCount, 0)))
        suggestions.resize(static_cast<std::size_t>(std::max(suggestionsCount, 0)));
    return Response(ClearString(*entry.content), std::move(suggestions), clipUrl, entry.emotion,
                    entry.GetAssistantCommandFunctionCall());
}

Async::Task<std::string> AssistantService::Post(std::string url, std::string bodyJsonString,
                                                Async::CancellationToken token) {
    // The key goes to the relay's own origin only, and redirects are not followed, so it cannot be
    // carried elsewhere.
    if (!_relayOrigin || ParseOrigin(url) != _relayOrigin)
        throw RelayRequestException("The request's address lies outside the relay's origin");
    auto request =
        Engine::Net::WebRequest::Post(std::move(url), std::move(bodyJsonString), "application/json");
    request.SetRequestHeader("x-api-key", _settings.apiKey);
    request.SetTimeout(_settings.timeout);
    request.SetFollowRedirects(false);
    Engine::Net::WebRequestResult result = co_await request.Send(token);
    // Transport errors and statuses outside 200 to 299 both end here; a 302 does too, because
    // redirects are not followed.
    if (!result.IsSuccess() || result.responseCode < 200 || result.responseCode >= 300) {
        std::string error = result.error.empty()
                                ? "The relay answered with status " + std::to_string(result.responseCode)
                                : result.error;
        throw RelayRequestException(error);
    }
    // A member of a local is not moved by itself on return; without the move the whole text would
    // be copied.
    co_return std::move(result.text);
}

std::vector<Suggestion> AssistantService::ExtractSuggestions(const ApiContextEntry& entry) {
    std::vector<Suggestion> suggestions;
    // The relay's own list wins, even when all its entries turn out blank; the text is scanned
    // only if there is no list.
    if (!entry.suggestions.empty()) {
        for (const auto& suggestion : entry.suggestions)
            if (!suggestion.Content.empty()) suggestions.push_back(suggestion);
    } else if (entry.content && !entry.content->empty()) {
        ScannedSuggestions scanned = ScanSuggestions(*entry.content);
        if (scanned.malformed)
            Engine::Debug::LogWarning("[Assistant] suggestions in the answer text could not be read");
        suggestions = std::move(scanned.suggestions);
    }
    _lastSuggestions = suggestions;
    return suggestions;
}

std::string AssistantService::ClearString(std::string_view input) {
    std::string text(input);
    if (auto block = FindSuggestionsBlock(text)) text.erase(block->begin, block->end - block->begin);
    std::string withoutGroups;
    withoutGroups.reserve(text.size());
    std::size_t pos = 0;
    // The groups' positions refer to the uncut text, so the pieces between them are collected in a
    // second string instead of being erased in place.
    for (const auto& group : FindBraceGroups(text)) {
        withoutGroups.append(text, pos, group.begin - pos);
        pos = group.end;
    }
    withoutGroups.append(text, pos, std::string::npos);
    text = std::move(withoutGroups);
    // The order matters: with "`" ahead of "```json", the backticks would go first and the word
    // "json" would stay in the spoken text.
    for (std::string_view noise : {"\"\"\"", "===", "```json", "`", ",,,"}) RemoveAll(text, noise);
    // One pass per character, in this order, turns "Hi \r\n" into "Hi": each pass uncovers what
    // the next one removes.
    Trim(text, '\n');
    Trim(text, '\r');
    Trim(text, ' ');
    return text;
}

}  // namespace Services::TextSpeech
