/*
 * Holds the remote-configuration defaults and moves them to and from JSON through one table of
 * fields. Each row made by Field carries a key, a value kind and two functions that write and read
 * one member, so GetDefaults and Apply contain no per-field code. Values are layered: the
 * constructor sets built-in ones, Apply replaces those a document names, and the JSON form is
 * built on the first GetDefaults call and then kept. Changes therefore have to be made before that
 * call to show in it.
 */
#include "foundation/configs/remote_config_defaults.h"

#include <string>
#include <type_traits>

#include "engine/storage/app_settings.h"
#include "json/checked_get.h"
#include "json/exceptions.h"
#include "remote_config_default_texts.h"

namespace Configs {

namespace {

// Gives the type inside a std::optional, or T itself; comparing T with the result is how ToJson
// and FromJson recognise an optional.
template <class T>
struct Unwrapped {
    using Type = T;
};
template <class T>
struct Unwrapped<std::optional<T>> {
    using Type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// An optional is classified by its content, so std::optional<int> is an Integer. Whatever no
// branch recognises, a Json::Value included, comes out as Record.
template <class T>
constexpr RemoteConfigValueKind KindOf() {
    using U = typename Unwrapped<T>::Type;
    // bool has to be tested first because std::is_integral is true for it as well.
    if constexpr (std::is_same_v<U, bool>)
        return RemoteConfigValueKind::Boolean;
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>)
        return RemoteConfigValueKind::Integer;
    else if constexpr (std::is_floating_point_v<U>)
        return RemoteConfigValueKind::Decimal;
    else if constexpr (std::is_same_v<U, std::string>)
        return RemoteConfigValueKind::Text;
    else if constexpr (IsVector<U>::value)
        return RemoteConfigValueKind::List;
    else
        return RemoteConfigValueKind::Record;
}

template <class T>
Json::Value ToJson(const T& value) {
    if constexpr (std::is_same_v<T, Json::Value>) {
        return value;
    } else if constexpr (!std::is_same_v<T, typename Unwrapped<T>::Type>) {
        // An empty optional becomes null, so its key still appears in the output; FromJson turns
        // null back into an empty one.
        return value ? Json::Value(*value) : Json::Value();
    } else {
        return Json::Value(value);
    }
}

template <class T>
void FromJson(const Json::Value& json, T& value) {
    if constexpr (std::is_same_v<T, Json::Value>) {
        // A member held as raw JSON accepts any JSON type, null included.
        value = json;
    } else if constexpr (!std::is_same_v<T, typename Unwrapped<T>::Type>) {
        if (json.is_null())
            value.reset();
        else
            value = Json::GetChecked<typename Unwrapped<T>::Type>(json);
    } else {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            // A plain conversion to an integer would cut 2.5 to 2 silently. The test looks at how
            // the number is stored, so 3.0 is refused too. bool is excluded above because C++
            // counts it as integral.
            if (json.is_number_float())
                throw Json::TypeMismatchException("a whole number is expected, not " + Json::Dump(json));
        }
        value = Json::GetChecked<T>(json);
    }
}

// Member is a template argument, so the two lambdas need no capture and every field gets its own
// pair.
template <auto Member>
RemoteConfigField Field(std::string_view name) {
    using T = std::remove_cvref_t<decltype(std::declval<RemoteConfigDefaults&>().*Member)>;
    return {
        name, KindOf<T>(), [](const RemoteConfigDefaults& defaults) { return ToJson(defaults.*Member); },
        [](RemoteConfigDefaults& defaults, const Json::Value& json) { FromJson(json, defaults.*Member); }};
}

// A field held in JSON form: its kind cannot be read off its type.
template <auto Member>
RemoteConfigField Field(std::string_view name, RemoteConfigValueKind kind) {
    // KindOf would say Record for any Json::Value, so a list held that way needs its kind passed
    // in, as itemsPacks does.
    RemoteConfigField field = Field<Member>(name);
    field.Kind = kind;
    return field;
}

using D = RemoteConfigDefaults;
using Kind = RemoteConfigValueKind;

}  // namespace

// preFlyRequest and preFlyTutorialRequest begin with the same texts but are separate members, so a
// document can change either alone. The relay address comes from the built-in application
// settings; a deployed one is laid over it later by ConfigsInstaller.
RemoteConfigDefaults::RemoteConfigDefaults()
    : apiServerUrl(Engine::AppSettings::Defaults().at(std::string(Engine::SettingKeys::RelayUrl))),
      assistantContext(DefaultTexts::AssistantContext()),
      suggestionsContext(DefaultTexts::SuggestionsContext()),
      emotionContext(DefaultTexts::EmotionContext()),
      tiredMoobleSuggestionsContext(DefaultTexts::TiredMoobleSuggestionsContext()),
      preFlyRequest(DefaultTexts::PreFlyRequest()),
      preFlyTutorialRequest(DefaultTexts::PreFlyRequest()),
      tiredRequest(DefaultTexts::TiredRequest()) {}

// The table is built on the first call and never changes, so pointers into it stay valid. A member
// without a row here is invisible to the rest: Apply rejects its name as unknown and GetDefaults
// leaves it out. A new member therefore needs a row whose text is the key used in documents.
const std::vector<RemoteConfigField>& RemoteConfigDefaults::Fields() {
    static const std::vector<RemoteConfigField> fields{
        Field<&D::isDebuggerEnabled>("isDebuggerEnabled"),
        Field<&D::useLocalTime>("useLocalTime"),
        Field<&D::backendUrl>("backendUrl"),
        Field<&D::showLoginButton>("showLoginButton"),
        Field<&D::privacyUrl>("privacyUrl"),
        Field<&D::termsUrl>("termsUrl"),
        Field<&D::mailUrl>("mailUrl"),
        Field<&D::ageCheckPlacements>("ageCheckPlacements"),
        Field<&D::showAgeCheckScreenCloseButton>("showAgeCheckScreenCloseButton"),

        Field<&D::rateusMinRating>("rateusMinRating"),
        Field<&D::rateusReward>("rateusReward"),
        Field<&D::rateusMaxImpressionsPerSession>("rateusMaxImpressionsPerSession"),
        Field<&D::rateusCloseButtonDelay>("rateusCloseButtonDelay"),
        Field<&D::rateUsPlacement>("rateUsPlacement"),

        Field<&D::apiServerUrl>("apiServerUrl"),
        Field<&D::assistantModel>("assistantModel"),
        Field<&D::assistantAgents>("assistantAgents"),
        Field<&D::assistantContext>("assistantContext"),
        Field<&D::suggestionsContext>("suggestionsContext"),
        Field<&D::emotionContext>("emotionContext"),
        Field<&D::tiredMoobleSuggestionsContext>("tiredMoobleSuggestionsContext"),
        Field<&D::toolsSetup>("toolsSetup"),
        Field<&D::assistantMaxContext>("assistantMaxContext"),
        Field<&D::suggestionsCount>("suggestionsCount"),
        Field<&D::assistantSpeed>("assistantSpeed"),
        Field<&D::assistantDelay>("assistantDelay"),
        Field<&D::targetChatLength>("targetChatLength"),
        Field<&D::targetChatDays>("targetChatDays"),
        Field<&D::TTSVoice>("TTSVoice"),
        Field<&D::TTSSpeed>("TTSSpeed"),
        Field<&D::isSpeechSynthesizedOnServer>("isSpeechSynthesizedOnServer"),
        Field<&D::preFlyRequest>("preFlyRequest"),
        Field<&D::preFlyTutorialRequest>("preFlyTutorialRequest"),
        Field<&D::onBoardingGreetTTSSpeed>("onBoardingGreetTTSSpeed"),
        Field<&D::onBoardingStepsForPrepare>("onBoardingStepsForPrepare"),
        Field<&D::greetOnBoardingText>("greetOnBoardingText"),
        Field<&D::tiredRequest>("tiredRequest"),

        Field<&D::assistantTextSpeed>("assistantTextSpeed"),
        Field<&D::assistantPitch>("assistantPitch"),
        Field<&D::prerecordedPitch>("prerecordedPitch"),
        Field<&D::startAudioCrop>("startAudioCrop"),
        Field<&D::audioMixerPitchData>("audioMixerPitchData"),
        Field<&D::reportContextCount>("reportContextCount"),
        Field<&D::isAssistantMiniShopEnabled>("isAssistantMiniShopEnabled"),
        Field<&D::adsShopItemData>("adsShopItemData", Kind::Record),

        Field<&D::showOnBoarding>("showOnBoarding"),
        Field<&D::onBoardingPlacement>("onBoardingPlacement"),
        Field<&D::onBoardingStepToEmotion>("onBoardingStepToEmotion"),
        Field<&D::isOnBoardingAppearanceEnabled>("isOnBoardingAppearanceEnabled"),
        Field<&D::hideBannerOnOnBoardingGreeting>("hideBannerOnOnBoardingGreeting"),
        Field<&D::targetBubbleTapsCount>("targetBubbleTapsCount"),

        Field<&D::dailyTokens>("dailyTokens"),
        Field<&D::rewardedVideoTokens>("rewardedVideoTokens"),
        Field<&D::spendFreeFirst>("spendFreeFirst"),
        Field<&D::miniShopEnabled>("miniShopEnabled"),
        Field<&D::dailyTokensAllowance>("dailyTokensAllowance"),
        Field<&D::rewardedVideoTokensAmount>("rewardedVideoTokensAmount"),
        Field<&D::tokensOfferCloseButtonDelay>("tokensOfferCloseButtonDelay"),
        Field<&D::tokensOfferFreeCardData>("tokensOfferFreeCardData", Kind::Record),

        Field<&D::bannerEnabled>("bannerEnabled"),
        Field<&D::interTimeoutInSeconds>("interTimeoutInSeconds"),
        Field<&D::interTimeoutInSecondsForInterCount>("interTimeoutInSecondsForInterCount"),
        Field<&D::interTimeoutInSecondsForInterCountFirstSession>(
            "interTimeoutInSecondsForInterCountFirstSession"),
        Field<&D::interDelayAfterRewardInSeconds>("interDelayAfterRewardInSeconds"),
        Field<&D::firstNInterShows>("firstNInterShows"),
        Field<&D::firstNInterShowsFirstSessionOnly>("firstNInterShowsFirstSessionOnly"),
        Field<&D::customBannerRefresh>("customBannerRefresh"),
        Field<&D::customBannerRefreshRate>("customBannerRefreshRate"),
        Field<&D::customBannerRefreshRatePerShow>("customBannerRefreshRatePerShow"),
        Field<&D::adsSessionCappingOverride>("adsSessionCappingOverride"),

        Field<&D::freeSlotsCount>("freeSlotsCount"),
        Field<&D::defaultBodyColorId>("defaultBodyColorId"),
        Field<&D::defaultItemsSet>("defaultItemsSet"),
        Field<&D::defaultTutorialEyeline>("defaultTutorialEyeline"),
        Field<&D::customizationTutorialRandomItem>("customizationTutorialRandomItem"),
        Field<&D::itemsPacks>("itemsPacks", Kind::List),

        Field<&D::dailyTasksResetHours>("dailyTasksResetHours"),
        Field<&D::premiumTasksResetHours>("premiumTasksResetHours"),
        Field<&D::premiumTasksMaxCount>("premiumTasksMaxCount"),

        Field<&D::skipTutorial>("skipTutorial"),
        Field<&D::tutorialResponses>("tutorialResponses"),
        Field<&D::tutorialRewardItemId>("tutorialRewardItemId"),
        Field<&D::maxOrderTutorialSteps>("maxOrderTutorialSteps"),
        Field<&D::orderFlowAutoHintInterval>("orderFlowAutoHintInterval"),
        Field<&D::tokensTutorialShowGlow>("tokensTutorialShowGlow"),
        Field<&D::tokensOfferTutorialShowPointer>("tokensOfferTutorialShowPointer"),
    };
    return fields;
}

// Linear search with an exact, case-sensitive comparison; null means there is no such key. The
// pointer goes into the static table, so the caller does not own it.
const RemoteConfigField* RemoteConfigDefaults::FindField(std::string_view key) {
    for (const auto& field : Fields())
        if (field.Name == key) return &field;
    return nullptr;
}

const Json::Value& RemoteConfigDefaults::GetDefaults() const {
    // The object is assembled in a local and moved in at the end, so if a Write throws, the cache
    // stays empty and the next call starts again.
    if (!_defaultsJson) {
        Json::Value json = Json::Value::object();
        for (const auto& field : Fields()) json[std::string(field.Name)] = field.Write(*this);
        _defaultsJson = std::move(json);
    }
    return *_defaultsJson;
}

// Changes only the keys the document holds; the rest keep their present values. Keys are applied
// one at a time without rollback, so when one throws, those already handled stay changed.
void RemoteConfigDefaults::Apply(const Json::Value& document) {
    if (!document.is_object())
        throw Json::TypeMismatchException(
            std::string("The remote-configuration defaults are a JSON object, not ") +
            Json::KindName(document));
    for (const auto& [key, value] : document.items()) {
        const RemoteConfigField* field = FindField(key);
        // An unknown key is an error rather than being ignored, which brings a misspelt name to
        // light.
        if (!field) throw Json::TypeMismatchException("\"" + key + "\" is no remote-configuration key");
        // Read can fail with the JSON library's own exception, for example from at() in a record,
        // or with a Json::JsonException from the checks. Both are rethrown with the key in front,
        // so 2.5 for a whole-number field named n reads: "n": a whole number is expected, not 2.5.
        try {
            field->Read(*this, value);
        } catch (const nlohmann::json::exception& error) {
            throw Json::TypeMismatchException("\"" + key + "\": " + error.what());
        } catch (const Json::JsonException& error) {
            throw Json::TypeMismatchException("\"" + key + "\": " + error.what());
        }
    }
}

void from_json(const Json::Value& json, RemoteConfigDefaults& defaults) {
    // Starting from a fresh object drops values left from earlier use, so the result depends on
    // the built-in values and this document alone.
    defaults = RemoteConfigDefaults();
    defaults.Apply(json);
}

}  // namespace Configs
