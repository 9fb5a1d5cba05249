/*
 * Converts the records and enumerations used in the remote configuration to and from JSON.
 * Enumerations are written as numbers but read from a number or a name, both looked up in the
 * constexpr tables. Records read with at() insist on every member with exact spelling, while
 * AdsSessionCappingOverride tolerates missing, null and differently cased ones. Nested values are
 * converted by the overload for the member's own type. Failures are thrown for the caller to wrap,
 * as RemoteConfigDefaults::Apply does.
 */
#include "foundation/configs/remote_config_records.h"

#include <array>
#include <string_view>
#include <utility>

#include "json/exceptions.h"

namespace Configs {

namespace {

// N has to equal the number of rows: a spare one would be value-initialised, pairing the value 0
// with an empty name that EnumFromJson would then accept.
template <class E, std::size_t N>
using NameTable = std::array<std::pair<E, std::string_view>, N>;

// These names are the spellings accepted in documents and returned by GreetOnBoardingStepName. A
// new enumerator needs a row here, or reading it fails by number as well as by name.
constexpr NameTable<GreetOnBoardingStep, 11> kGreetSteps{{
    {GreetOnBoardingStep::Greet, "Greet"},
    {GreetOnBoardingStep::Explanation, "Explanation"},
    {GreetOnBoardingStep::ForParent, "ForParent"},
    {GreetOnBoardingStep::ForChild, "ForChild"},
    {GreetOnBoardingStep::AppearanceGreet, "AppearanceGreet"},
    {GreetOnBoardingStep::StuckInGumOhNo, "StuckInGumOhNo"},
    {GreetOnBoardingStep::StuckInGumImStuck, "StuckInGumImStuck"},
    {GreetOnBoardingStep::StuckInGumHelp, "StuckInGumHelp"},
    {GreetOnBoardingStep::StuckInGumTapToBubble, "StuckInGumTapToBubble"},
    {GreetOnBoardingStep::AfterGettingUp, "AfterGettingUp"},
    {GreetOnBoardingStep::GreetAfterAppearance, "GreetAfterAppearance"},
}};
constexpr NameTable<OnBoardingPlacement, 2> kPlacements{{
    {OnBoardingPlacement::OnStart, "OnStart"},
    {OnBoardingPlacement::OnGreet, "OnGreet"},
}};
constexpr NameTable<RateUsPlacementType, 4> kRateUsTypes{{
    {RateUsPlacementType::None, "None"},
    {RateUsPlacementType::StartSession, "StartSession"},
    {RateUsPlacementType::TutorialStepComplete, "TutorialStepComplete"},
    {RateUsPlacementType::AssistantResponse, "AssistantResponse"},
}};

// An enumeration from its number or its exact member name; anything else is an error.
template <class E, std::size_t N>
E EnumFromJson(const Json::Value& json, const NameTable<E, N>& names, std::string_view typeName) {
    // Numbers stored as floating point, such as 1.0, match neither branch and are refused. So is a
    // number in quotes, since "1" is compared with the names only.
    if (json.is_number_integer()) {
        auto number = json.get<std::int64_t>();
        for (const auto& [value, name] : names)
            if (static_cast<std::int64_t>(value) == number) return value;
    } else if (json.is_string()) {
        for (const auto& [value, name] : names)
            if (json.get_ref<const std::string&>() == name) return value;
    }
    // Reached too when the JSON type is right but no row matches.
    throw Json::TypeMismatchException(std::string(Json::Dump(json)) + " is not a " + std::string(typeName));
}

template <class T>
void OptionalToJson(Json::Value& json, const char* name, const std::optional<T>& value) {
    // Writing null rather than no member keeps the set of keys the same whether or not a value is
    // there; OptionalFromJson reads null back as empty.
    if (value)
        json[name] = *value;
    else
        json[name] = nullptr;
}

template <class T>
void OptionalFromJson(const Json::Value& json, const char* name, std::optional<T>& value) {
    const Json::Value* member = Json::FindMemberIgnoreCase(json, name);
    // A missing member and null mean the same. The reset matters when value already holds
    // something from an earlier read.
    if (!member || member->is_null())
        value.reset();
    else
        value = Json::GetChecked<T>(*member);
}

// Called before the members are fetched, so that a wrong kind of JSON is reported with the name of
// the record.
void RequireObject(const Json::Value& json, std::string_view typeName) {
    if (!json.is_object())
        throw Json::TypeMismatchException("A " + std::string(typeName) + " is a JSON object, not " +
                                          Json::KindName(json));
}

}  // namespace

void to_json(Json::Value& json, const LanguageString& value) {
    json = Json::Value::object();
    json["Language"] = value.Language;
    json["Text"] = value.Text;
}
void from_json(const Json::Value& json, LanguageString& value) {
    RequireObject(json, "LanguageString");
    json.at("Language").get_to(value.Language);
    json.at("Text").get_to(value.Text);
}

std::string GreetOnBoardingStepName(GreetOnBoardingStep value) {
    for (const auto& [step, name] : kGreetSteps)
        if (step == value) return std::string(name);
    // A value outside the table, possible through a cast, yields its number as text: 99 gives
    // "99".
    return std::to_string(static_cast<int>(value));
}

// Written as a number, so the enumerator values are part of the JSON format and renumbering one
// changes the meaning of existing documents.
void to_json(Json::Value& json, GreetOnBoardingStep value) {
    json = static_cast<int>(value);
}
void from_json(const Json::Value& json, GreetOnBoardingStep& value) {
    value = EnumFromJson(json, kGreetSteps, "GreetOnBoardingStep");
}

void to_json(Json::Value& json, const GreetOnBoardingTextStep& value) {
    json = Json::Value::object();
    json["type"] = value.type;
    json["languageTexts"] = value.languageTexts;
}
void from_json(const Json::Value& json, GreetOnBoardingTextStep& value) {
    RequireObject(json, "GreetOnBoardingTextStep");
    json.at("type").get_to(value.type);
    json.at("languageTexts").get_to(value.languageTexts);
}

void to_json(Json::Value& json, const OnBoardingStepToEmotion& value) {
    json = Json::Value::object();
    json["type"] = value.type;
    json["emotion"] = value.emotion;
}
void from_json(const Json::Value& json, OnBoardingStepToEmotion& value) {
    RequireObject(json, "OnBoardingStepToEmotion");
    json.at("type").get_to(value.type);
    json.at("emotion").get_to(value.emotion);
}

void to_json(Json::Value& json, OnBoardingPlacement value) {
    json = static_cast<int>(value);
}
void from_json(const Json::Value& json, OnBoardingPlacement& value) {
    value = EnumFromJson(json, kPlacements, "OnBoardingPlacement");
}

void to_json(Json::Value& json, const AdsSessionCappingOverride& value) {
    json = Json::Value::object();
    json["sessionLengthInHours"] = value.sessionLengthInHours;
    OptionalToJson(json, "bannerEnabledOverride", value.bannerEnabledOverride);
    OptionalToJson(json, "interAfterRewardDelayOverride", value.interAfterRewardDelayOverride);
    OptionalToJson(json, "interTimeoutFirstOverride", value.interTimeoutFirstOverride);
    OptionalToJson(json, "interTimeoutOverride", value.interTimeoutOverride);
    OptionalToJson(json, "interTimeoutInSecondsForInterCountOverride",
                   value.interTimeoutInSecondsForInterCountOverride);
    OptionalToJson(json, "interTimeoutInSecondsForInterCountFirstSessionOverride",
                   value.interTimeoutInSecondsForInterCountFirstSessionOverride);
}
void from_json(const Json::Value& json, AdsSessionCappingOverride& value) {
    RequireObject(json, "AdsSessionCappingOverride");
    const Json::Value* hours = Json::FindMemberIgnoreCase(json, "sessionLengthInHours");
    // Unlike the overrides below, the length has no empty state here: missing or null becomes 0.
    value.sessionLengthInHours = hours && !hours->is_null() ? Json::GetChecked<int>(*hours) : 0;
    OptionalFromJson(json, "bannerEnabledOverride", value.bannerEnabledOverride);
    OptionalFromJson(json, "interAfterRewardDelayOverride", value.interAfterRewardDelayOverride);
    OptionalFromJson(json, "interTimeoutFirstOverride", value.interTimeoutFirstOverride);
    OptionalFromJson(json, "interTimeoutOverride", value.interTimeoutOverride);
    OptionalFromJson(json, "interTimeoutInSecondsForInterCountOverride",
                     value.interTimeoutInSecondsForInterCountOverride);
    OptionalFromJson(json, "interTimeoutInSecondsForInterCountFirstSessionOverride",
                     value.interTimeoutInSecondsForInterCountFirstSessionOverride);
}

void to_json(Json::Value& json, RateUsPlacementType value) {
    json = static_cast<int>(value);
}
// The name "StartSession" and the integer value of that enumerator read as the same thing; to_json
// then writes the integer.
void from_json(const Json::Value& json, RateUsPlacementType& value) {
    value = EnumFromJson(json, kRateUsTypes, "RateUsPlacementType");
}

void to_json(Json::Value& json, const RateUsPlacement& value) {
    json = Json::Value::object();
    json["PlacementType"] = value.PlacementType;
    json["Value"] = value.Value;
}
// Both members are required; extra ones are ignored, as no reader in this file calls
// RequireKnownMembers.
void from_json(const Json::Value& json, RateUsPlacement& value) {
    RequireObject(json, "RateUsPlacement");
    json.at("PlacementType").get_to(value.PlacementType);
    json.at("Value").get_to(value.Value);
}

}  // namespace Configs
