// The chat service's start-up: remote settings and texts, the personalised instructions and the
// conversation template.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "assistant/assistant_service.h"
#include "assistant/speech/speech_to_text.h"
#include "assistant/speech/text_to_speech.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "di/signal_bus.h"
#include "engine/datetime.h"
#include "engine/log.h"
#include "engine/storage/locale.h"
#include "foundation/services/app_info/i_app_info_service.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "profile/saving/i_saving_service.h"

namespace Services::TextSpeech {
namespace {

// Bounds for the remote TTSSpeed, applied in Bootstrap: a configured 0.1 becomes 0.25 and a 9
// becomes 4.
constexpr float kMinTtsSpeed = 0.25f;
constexpr float kMaxTtsSpeed = 4.0f;
// Highest age passed to the model; PlaceholderValues reports anything above it, like zero or a
// negative age, as "Unknown".
constexpr std::int32_t kMaxChildAge = 120;

// "2026-12-28 15:04:05": the culture's own format is not needed by the model.
std::string FormatLocal(const System::DateTime& time) {
    // With a four-digit year the text takes 19 characters and a terminator, and snprintf cuts a
    // longer one off at the buffer's end.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.Year(), time.Month(), time.Day(),
                  time.Hour(), time.Minute(), time.Second());
    return text;
}

// Always returns a value, because FillPlaceholders leaves the marker itself in the text when a
// value is absent. Callers work out the personal flag from the original text, not from this
// result.
std::optional<std::string> KnownOr(std::string text) {
    return text.empty() ? std::string("Unknown") : std::move(text);
}

}  // namespace

// Delegates with empty dependencies and fills them in the body, once the members exist, so that
// the callbacks can capture this and the collaborators are read from their final place.
AssistantService::AssistantService(RelaySettings settings, AssistantCollaborators collaborators)
    : AssistantService(std::move(settings), AssistantServiceDependencies{}) {
    _collaborators = std::move(collaborators);
    _dependencies.spendTokens = _collaborators.spendTokens;
    _dependencies.analytics = _collaborators.analyticsService.get();
    // _responseCount is assigned only late in Bootstrap, so both callbacks look it up on each
    // call. Until then, or without a saving service, the count reads 0 and writes are dropped.
    _dependencies.readResponseCount = [this] { return _responseCount ? _responseCount->Item() : 0; };
    _dependencies.writeResponseCount = [this](std::int32_t count) {
        if (_responseCount) _responseCount->SetItem(count);
    };
    // Without an app info service daysSinceInstall stays unset, so its users have to test it
    // before calling.
    if (_collaborators.appInfoService) {
        _dependencies.daysSinceInstall = [appInfo = _collaborators.appInfoService] {
            return (System::DateTime::Now() - appInfo->InstallDate()).TotalDays();
        };
    }
}

// The flags tell which subscriptions were really made. Both hold a raw this, so one left behind
// would call into a destroyed object.
AssistantService::~AssistantService() {
    if (_subscribedToPersonalData)
        _collaborators.onBoardingService->DataUpdated().RemoveListener(
            Engine::Delegate<void()>(this, &AssistantService::OnPersonalDataUpdated));
    if (_subscribedToNetwork)
        _collaborators.signalBus->TryUnsubscribe<AppState::AppNetworkStatusChangeSignal>(
            this, &AssistantService::OnNetworkStatusChange);
}

// The order of the reads matters: the speech bridges need assistantSpeed, the remote texts need
// CurrentLangISO, the instructions need suggestionsCount, and the first request body copies the
// model, agents, tools and contexts. remoteConfig is dereferenced unchecked, so it must be set
// before this is called.
Async::Task<> AssistantService::Bootstrap() {
    auto& config = *_collaborators.remoteConfig;
    assistantSpeed = static_cast<float>(config.GetValue("assistantSpeed").DoubleValue());
    suggestionsCount = static_cast<std::int32_t>(config.GetValue("suggestionsCount").LongValue());
    CurrentLangISO = Engine::Locale::Current().TwoLetterISOLanguageName();
    SetUpSpeechBridges();

    targetChatDays = static_cast<std::int32_t>(config.GetValue("targetChatDays").LongValue());
    targetChatLength = static_cast<std::int32_t>(config.GetValue("targetChatLength").LongValue());
    GenerateTTS = config.GetValue("isSpeechSynthesizedOnServer").BoolValue();
    TTSVoice = config.GetValue("TTSVoice").StringValue();
    TTSSpeed =
        std::clamp(static_cast<float>(config.GetValue("TTSSpeed").DoubleValue()), kMinTtsSpeed, kMaxTtsSpeed);
    SetApiServerUrl(config.GetValue("apiServerUrl").StringValue());

    // The flag keeps a repeated Bootstrap from adding the listener twice and tells the destructor
    // to remove it.
    if (_collaborators.onBoardingService && !_subscribedToPersonalData) {
        _collaborators.onBoardingService->DataUpdated().AddListener(
            Engine::Delegate<void()>(this, &AssistantService::OnPersonalDataUpdated));
        _subscribedToPersonalData = true;
    }
    // A failed read of the texts does not end the start-up. It is logged, and
    // OnNetworkStatusChange tries again at the next network change, provided there is a signal
    // bus.
    try {
        SetupRemoteTexts();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
        if (_collaborators.signalBus && !_subscribedToNetwork) {
            _collaborators.signalBus->Subscribe<AppState::AppNetworkStatusChangeSignal>(
                this, &AssistantService::OnNetworkStatusChange);
            _subscribedToNetwork = true;
        }
    }

    _assistantDelay = static_cast<std::int32_t>(config.GetValue("assistantDelay").LongValue());
    MaxContextLength = static_cast<std::int32_t>(config.GetValue("assistantMaxContext").LongValue());
    Model = config.GetValue("assistantModel").StringValue();
    EmotionContext = config.GetValue("emotionContext").StringValue();
    ToolsSetup = config.GetValue("toolsSetup").StringValue();
    Agents = config.GetValue<std::vector<std::string>>("assistantAgents");
    // Must come before NewConversation, which copies the filled Context and SuggestionsContext
    // into the body.
    PrepareInstructions();
    SetCurrentBody(NewConversation());

    if (_collaborators.savingService)
        _responseCount = _collaborators.savingService->GetPackage<std::int32_t>(ResponseCountKey, 0);
    co_await PrepareOnBoardingResponses();
    // Set last, so an exception from any earlier step leaves the service marked as not
    // bootstrapped.
    _isBootstrapped = true;
}

// Both speech factories are optional and may yield nothing, hence the second check on each result.
// The player is initialised only when there is a synthesiser to hand it.
void AssistantService::SetUpSpeechBridges() {
    if (_collaborators.speechToText) _speechToText = _collaborators.speechToText();
    if (_collaborators.textToSpeech) _textToSpeech = _collaborators.textToSpeech();
    if (_textToSpeech && _collaborators.textToSpeechPlayer)
        _collaborators.textToSpeechPlayer->Initialize(*_textToSpeech);
    const std::string& culture = Engine::Locale::Current().Name();
    if (_speechToText) _speechToText->Setting(culture);
    if (_textToSpeech) _textToSpeech->Setting(culture, 1.0f, assistantSpeed);
}

// Fills the template stored under the key and remembers the result, so that HoldsPersonalData can
// recognise the text later. The map takes its copy before the text is moved out; a later call with
// the same key replaces the entry.
std::string AssistantService::PrepareInstruction(const std::string& key) {
    FilledInstruction filled = PrepareContext(_collaborators.remoteConfig->GetValue(key).StringValue());
    _instructions[key] = filled;
    return std::move(filled.text);
}

void AssistantService::PrepareInstructions() {
    Context = PrepareInstruction("assistantContext");
    SuggestionsContext = PrepareInstruction("suggestionsContext");
    // The tired request reads its own again; prepared here too so that a name saved later reaches
    // every instruction.
    tiredMoobleSuggestionsContext = PrepareInstruction("tiredMoobleSuggestionsContext");
}

// Compares whole texts with the latest fill of each key. The instruction must therefore be passed
// exactly as PrepareInstruction returned it; an altered text or one from an earlier fill does not
// match.
bool AssistantService::HoldsPersonalData(const std::string& instruction) const {
    for (const auto& [key, filled] : _instructions)
        if (filled.holdsPersonalData && filled.text == instruction) return true;
    return false;
}

void AssistantService::SetupRemoteTexts() {
    auto& config = *_collaborators.remoteConfig;
    auto preFly = GetLanguageStringFromRC("preFlyRequest");
    auto tutorial = GetLanguageStringFromRC("preFlyTutorialRequest");
    auto greetOnBoarding =
        config.GetValue<std::vector<Configs::GreetOnBoardingTextStep>>("greetOnBoardingText");
    auto tired = GetLanguageStringFromRC("tiredRequest");
    // All or nothing, so a failed read leaves the texts as they were.
    PreFlyRequestText = preFly ? preFly->Text : "";
    TutorialText = tutorial ? tutorial->Text : "";
    GreetOnBoardingText = std::move(greetOnBoarding);
    // Unlike the two texts above, which fall back to an empty string, a missing request stays an
    // empty optional.
    tiredRequest = std::move(tired);
    // Reached only when every read succeeded; OnNetworkStatusChange tests it to decide whether
    // another attempt is needed.
    _remoteTextsInitialized = true;
    Engine::Debug::Log("[Assistant] remote texts initialized");
}

// Picks the first entry in the current language, or else the first in the list whatever its
// language: with entries for "en" and "de" and CurrentLangISO "fr", the "en" entry is returned. A
// missing or empty list gives nullopt.
std::optional<Configs::LanguageString> AssistantService::GetLanguageStringFromRC(
    const std::string& key) const {
    auto list =
        _collaborators.remoteConfig->GetValue<std::optional<std::vector<Configs::LanguageString>>>(key);
    if (!list || list->empty()) return std::nullopt;
    for (const auto& entry : *list)
        if (entry.Language == CurrentLangISO) return entry;
    return list->front();
}

// The signal's content is not looked at, so any network change triggers an attempt while the texts
// are still missing.
void AssistantService::OnNetworkStatusChange(const AppState::AppNetworkStatusChangeSignal&) {
    if (_remoteTextsInitialized) return;
    try {
        SetupRemoteTexts();
    } catch (const std::exception& error) {
        // Kept for the next change; the network service that fires the signal is not disturbed.
        Engine::Debug::LogException(error);
        return;
    }
    // Only a successful read gets here. Clearing the flag afterwards keeps the destructor from
    // unsubscribing a second time.
    _collaborators.signalBus->TryUnsubscribe<AppState::AppNetworkStatusChangeSignal>(
        this, &AssistantService::OnNetworkStatusChange);
    _subscribedToNetwork = false;
}

// Collects the values afresh on each call, so a fill sees the current time and the child's latest
// data. The last field of each entry marks it as personal, and FillPlaceholders carries that mark
// over to the whole instruction.
std::vector<PlaceholderValue> AssistantService::PlaceholderValues() const {
    std::vector<PlaceholderValue> values;
    std::optional<std::string> country;
    // When no country is found the value stays absent and its marker remains in the text, unlike
    // the child's fields, which read "Unknown".
    if (_collaborators.deviceCountry)
        if (auto found = _collaborators.deviceCountry()) country = CleanChildText(*found, 16);
    const System::DateTime now = System::DateTime::Now();
    const std::string culture = Engine::Locale::Current().DisplayName();
    values.push_back({"deviceCountry", country, true});
    values.push_back({"deviceTime", FormatLocal(now), true});
    values.push_back({"deviceDate", FormatLocal(now.Date()), true});
    values.push_back({"suggestionsCount", std::to_string(suggestionsCount), false});
    values.push_back({"deviceLanguage", culture, false});
    values.push_back({"deviceLocale", culture, false});

    std::string name, wishes, interests;
    std::int32_t age = 0;
    // Without the onboarding service the texts stay empty and the age 0, so all four child fields
    // below become "Unknown".
    if (const auto& child = _collaborators.onBoardingService) {
        name = CleanChildText(child->ChildName(), ChildTextLimits::Name);
        wishes = CleanChildText(child->ParentWishes(), ChildTextLimits::Wishes);
        std::size_t topics = 0;
        for (const auto& topic : child->Topics()) {
            std::string clean = CleanChildText(topic, ChildTextLimits::Topic);
            // Topics that clean down to nothing do not count towards the limit and leave no stray
            // comma: "cats", "  " and "space" give "cats,space".
            if (clean.empty()) continue;
            if (++topics > ChildTextLimits::Topics) break;
            if (!interests.empty()) interests += ',';
            interests += clean;
        }
        age = child->ChildAge();
    }
    // An age of 120 is passed on and marked personal, while 0 and 121 both become "Unknown"
    // without the mark.
    const bool knownAge = age > 0 && age <= kMaxChildAge;
    values.push_back({"userName", KnownOr(name), !name.empty()});
    values.push_back({"userAge", knownAge ? std::to_string(age) : "Unknown", knownAge});
    values.push_back({"parentsWishes", KnownOr(wishes), !wishes.empty()});
    values.push_back({"userInterests", KnownOr(interests), !interests.empty()});
    return values;
}

FilledInstruction AssistantService::PrepareContext(std::string_view instructionTemplate) const {
    FilledInstruction filled = FillPlaceholders(instructionTemplate, PlaceholderValues());
    // The length only: the instruction carries the child's data.
    Engine::Debug::Log("[Assistant] final context: " + std::to_string(filled.text.size()) + " bytes");
    return filled;
}

// Copies the settings as they are now, so a later change to Model or Agents reaches the current
// body only once a new one is made. The context is left at its default.
ApiRequestBody AssistantService::NewConversation() const {
    ApiRequestBody body;
    body.contextSetup = Context;
    body.toolsSetup = ToolsSetup;
    body.model = Model;
    body.agents = Agents;
    body.generateTTS = false;
    body.suggestionsSetup = SuggestionsContext;
    body.emotionSetup = EmotionContext;
    body.streamTTS = false;
    return body;
}

// Reuses the instructions as last filled; the templates are not filled again here, so deviceTime
// keeps its earlier value.
void AssistantService::ClearContext() {
    SetCurrentBody(NewConversation());
}

// Refills the instructions first, then swaps them into a copy of the current body, which keeps its
// other settings. The context collected so far is cleared, so the conversation restarts with the
// new data.
void AssistantService::OnPersonalDataUpdated() {
    PrepareInstructions();
    ApiRequestBody body = _currentBody;
    body.context.clear();
    body.contextSetup = Context;
    body.suggestionsSetup = SuggestionsContext;
    SetCurrentBody(std::move(body));
}

// Without a token check the assistant counts as available.
bool AssistantService::IsAvailable() {
    return _collaborators.tokensAvailable ? _collaborators.tokensAvailable() : true;
}

}  // namespace Services::TextSpeech
