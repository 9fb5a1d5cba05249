#pragma once
// Records and enumerations that remote-configuration keys hold, with their plain JSON forms
// (member names as written here; enumerations as their numbers). Readers get them through
// IRemoteConfigService::GetValue<T>.
#include <optional>
#include <string>
#include <vector>

#include "json/checked_get.h"
#include "json/value.h"

namespace Configs {

// One text per language: `Language` is a two-letter code such as "en" or "ru".
struct LanguageString {
    std::string Language;
    std::string Text;
    bool operator==(const LanguageString&) const = default;
};

// The steps of the pet's greeting. Read from a number or a member name.
enum class GreetOnBoardingStep {
    Greet = 0,
    Explanation = 1,
    ForParent = 2,
    ForChild = 3,
    AppearanceGreet = 4,
    StuckInGumOhNo = 5,
    StuckInGumImStuck = 6,
    StuckInGumHelp = 7,
    StuckInGumTapToBubble = 8,
    AfterGettingUp = 9,
    GreetAfterAppearance = 10,
};

struct GreetOnBoardingTextStep {
    GreetOnBoardingStep type = GreetOnBoardingStep::Greet;
    std::vector<LanguageString> languageTexts;
    bool operator==(const GreetOnBoardingTextStep&) const = default;
};

// The emotion word the pet plays for the answer of one greeting step.
struct OnBoardingStepToEmotion {
    GreetOnBoardingStep type = GreetOnBoardingStep::Greet;
    std::string emotion;
    bool operator==(const OnBoardingStepToEmotion&) const = default;
};

enum class OnBoardingPlacement { OnStart = 0, OnGreet = 1 };

// A value that applies from monetization session `SessionNumber` on.
template <class T>
struct SessionValuePair {
    int SessionNumber = 0;
    T Value{};
    bool operator==(const SessionValuePair&) const = default;
};

// Per-session overrides of the interstitial and banner caps. A list that is none overrides
// nothing. Members are read without regard to letter case.
struct AdsSessionCappingOverride {
    int sessionLengthInHours = 0;
    std::optional<std::vector<SessionValuePair<bool>>> bannerEnabledOverride;
    std::optional<std::vector<SessionValuePair<int>>> interAfterRewardDelayOverride;
    std::optional<std::vector<SessionValuePair<int>>> interTimeoutFirstOverride;
    std::optional<std::vector<SessionValuePair<int>>> interTimeoutOverride;
    std::optional<std::vector<SessionValuePair<std::vector<int>>>> interTimeoutInSecondsForInterCountOverride;
    std::optional<std::vector<SessionValuePair<std::vector<int>>>>
        interTimeoutInSecondsForInterCountFirstSessionOverride;
    bool operator==(const AdsSessionCappingOverride&) const = default;
};

enum class RateUsPlacementType {
    None = 0,
    StartSession = 1,
    TutorialStepComplete = 2,
    AssistantResponse = 3
};

// The moment at which the rate-us prompt may appear; `Value` narrows it (a tutorial step name,
// a reply count).
struct RateUsPlacement {
    RateUsPlacementType PlacementType = RateUsPlacementType::None;
    std::string Value;
    bool operator==(const RateUsPlacement&) const = default;
};

// nlohmann conversions, found by argument-dependent lookup. Reading throws nlohmann's
// exceptions for a missing member or a value of the wrong kind.
void to_json(Json::Value& json, const LanguageString& value);
void from_json(const Json::Value& json, LanguageString& value);
// The member name ("ForChild"); the number for a value outside the enumeration.
std::string GreetOnBoardingStepName(GreetOnBoardingStep value);
void to_json(Json::Value& json, GreetOnBoardingStep value);
void from_json(const Json::Value& json, GreetOnBoardingStep& value);
void to_json(Json::Value& json, const GreetOnBoardingTextStep& value);
void from_json(const Json::Value& json, GreetOnBoardingTextStep& value);
void to_json(Json::Value& json, const OnBoardingStepToEmotion& value);
void from_json(const Json::Value& json, OnBoardingStepToEmotion& value);
void to_json(Json::Value& json, OnBoardingPlacement value);
void from_json(const Json::Value& json, OnBoardingPlacement& value);
void to_json(Json::Value& json, const AdsSessionCappingOverride& value);
void from_json(const Json::Value& json, AdsSessionCappingOverride& value);
void to_json(Json::Value& json, RateUsPlacementType value);
void from_json(const Json::Value& json, RateUsPlacementType& value);
void to_json(Json::Value& json, const RateUsPlacement& value);
void from_json(const Json::Value& json, RateUsPlacement& value);

template <class T>
void to_json(Json::Value& json, const SessionValuePair<T>& pair) {
    json = Json::Value::object();
    json["SessionNumber"] = pair.SessionNumber;
    json["Value"] = pair.Value;
}
template <class T>
void from_json(const Json::Value& json, SessionValuePair<T>& pair) {
    const Json::Value* number = Json::FindMemberIgnoreCase(json, "SessionNumber");
    const Json::Value* value = Json::FindMemberIgnoreCase(json, "Value");
    pair.SessionNumber = number ? Json::GetChecked<int>(*number) : 0;
    pair.Value = value ? Json::GetChecked<T>(*value) : T{};
}

}  // namespace Configs
