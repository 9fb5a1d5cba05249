/*
 * Pins the built-in remote configuration: the name, order, kind and JSON form of its keys, and the
 * rules for reading a document back into it. The expected keys sit in one constant table that the
 * first test walks in step with the field list and the generated JSON. Data runs both ways through
 * the tests: GetDefaults turns an object's fields into a JSON document, and Apply sets fields from
 * such a document or throws. GetDefaults keeps its first result, so fields must be set before it
 * is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/app_settings.h"
#include "foundation/configs/remote_config_defaults.h"
#include "json/exceptions.h"

namespace {

using Configs::RemoteConfigDefaults;
using Kind = Configs::RemoteConfigValueKind;

// A row's position in the table is part of the expectation, since keys are compared by index. The
// text "null" expects a JSON null, while a null pointer leaves the value uncompared.
struct KeyCase {
    const char* key;
    Kind kind;
    const char* json;  // the default's JSON form; null for the prompt texts, checked on their own
};

// Every key with its exact name, kind and built-in default.
const std::vector<KeyCase> kKeys = {
    {"isDebuggerEnabled", Kind::Boolean, "false"},
    {"useLocalTime", Kind::Boolean, "false"},
    {"backendUrl", Kind::Text, "null"},
    {"showLoginButton", Kind::Boolean, "true"},
    {"privacyUrl", Kind::Text, "null"},
    {"termsUrl", Kind::Text, "null"},
    {"mailUrl", Kind::Text, "null"},
    {"ageCheckPlacements", Kind::List, "[0,1]"},
    {"showAgeCheckScreenCloseButton", Kind::Boolean, "false"},
    {"rateusMinRating", Kind::Integer, "1"},
    {"rateusReward", Kind::Integer, "1"},
    {"rateusMaxImpressionsPerSession", Kind::Integer, "3"},
    {"rateusCloseButtonDelay", Kind::Integer, "1"},
    {"rateUsPlacement", Kind::Record, "null"},
    {"apiServerUrl", Kind::Text, R"("http://127.0.0.1:8470/relay/")"},
    {"assistantModel", Kind::Text, R"("gpt-4o")"},
    {"assistantAgents", Kind::List, R"(["completion","suggestions","TTS"])"},
    {"assistantContext", Kind::Text, nullptr},
    {"suggestionsContext", Kind::Text, nullptr},
    {"emotionContext", Kind::Text, nullptr},
    {"tiredMoobleSuggestionsContext", Kind::Text, nullptr},
    {"toolsSetup", Kind::Text, R"("")"},
    {"assistantMaxContext", Kind::Integer, "10"},
    {"suggestionsCount", Kind::Integer, "3"},
    {"assistantSpeed", Kind::Decimal, "2.0"},
    {"assistantDelay", Kind::Integer, "1"},
    {"targetChatLength", Kind::Integer, "10"},
    {"targetChatDays", Kind::Integer, "10"},
    {"TTSVoice", Kind::Text, R"("nova")"},
    {"TTSSpeed", Kind::Decimal, "0.95"},
    {"isSpeechSynthesizedOnServer", Kind::Boolean, "false"},
    {"preFlyRequest", Kind::List,
     R"([{"Language":"en","Text":"Greet player and suggest activities"},)"
     R"({"Language":"ru","Text":"Поприветствуй игрока и предложи активности"}])"},
    {"preFlyTutorialRequest", Kind::List,
     R"([{"Language":"en","Text":"Greet player and suggest activities"},)"
     R"({"Language":"ru","Text":"Поприветствуй игрока и предложи активности"}])"},
    {"onBoardingGreetTTSSpeed", Kind::Decimal, "0.7"},
    {"onBoardingStepsForPrepare", Kind::List, "[]"},
    {"greetOnBoardingText", Kind::List, "[]"},
    {"tiredRequest", Kind::List, nullptr},
    {"assistantTextSpeed", Kind::Decimal, "0.1"},
    {"assistantPitch", Kind::Decimal, "2.0"},
    {"prerecordedPitch", Kind::Decimal, "2.0"},
    {"startAudioCrop", Kind::Decimal, "0.1"},
    {"audioMixerPitchData", Kind::Decimal, "2.0"},
    {"reportContextCount", Kind::Integer, "30"},
    {"isAssistantMiniShopEnabled", Kind::Boolean, "false"},
    {"adsShopItemData", Kind::Record, "{}"},
    {"showOnBoarding", Kind::Boolean, "false"},
    {"onBoardingPlacement", Kind::Integer, "0"},
    {"onBoardingStepToEmotion", Kind::List, "[]"},
    {"isOnBoardingAppearanceEnabled", Kind::Boolean, "false"},
    {"hideBannerOnOnBoardingGreeting", Kind::Boolean, "false"},
    {"targetBubbleTapsCount", Kind::Integer, "5"},
    {"dailyTokens", Kind::Integer, "45000"},
    {"rewardedVideoTokens", Kind::Integer, "555"},
    {"spendFreeFirst", Kind::Boolean, "true"},
    {"miniShopEnabled", Kind::Boolean, "true"},
    {"dailyTokensAllowance", Kind::Integer, "90000"},
    {"rewardedVideoTokensAmount", Kind::Integer, "888"},
    {"tokensOfferCloseButtonDelay", Kind::Integer, "2"},
    {"tokensOfferFreeCardData", Kind::Record, "{}"},
    {"bannerEnabled", Kind::Boolean, "true"},
    {"interTimeoutInSeconds", Kind::Integer, "15"},
    {"interTimeoutInSecondsForInterCount", Kind::List, "[12,24,36]"},
    {"interTimeoutInSecondsForInterCountFirstSession", Kind::List, "[10,20,30]"},
    {"interDelayAfterRewardInSeconds", Kind::Integer, "30"},
    {"firstNInterShows", Kind::Integer, "2"},
    {"firstNInterShowsFirstSessionOnly", Kind::Boolean, "false"},
    {"customBannerRefresh", Kind::Boolean, "false"},
    {"customBannerRefreshRate", Kind::Integer, "10"},
    {"customBannerRefreshRatePerShow", Kind::List, "[]"},
    {"adsSessionCappingOverride", Kind::Record,
     R"({"sessionLengthInHours":4,"bannerEnabledOverride":null,"interAfterRewardDelayOverride":null,)"
     R"("interTimeoutFirstOverride":null,"interTimeoutOverride":null,)"
     R"("interTimeoutInSecondsForInterCountOverride":null,)"
     R"("interTimeoutInSecondsForInterCountFirstSessionOverride":null})"},
    {"freeSlotsCount", Kind::Integer, "3"},
    {"defaultBodyColorId", Kind::Text, "null"},
    {"defaultItemsSet", Kind::List, "null"},
    {"defaultTutorialEyeline", Kind::Text, R"("eyeline 1")"},
    {"customizationTutorialRandomItem", Kind::Boolean, "false"},
    {"itemsPacks", Kind::List, "[]"},
    {"dailyTasksResetHours", Kind::Integer, "0"},
    {"premiumTasksResetHours", Kind::Integer, "0"},
    {"premiumTasksMaxCount", Kind::Integer, "2"},
    {"skipTutorial", Kind::Boolean, "false"},
    {"tutorialResponses", Kind::Integer, "5"},
    {"tutorialRewardItemId", Kind::Text, "null"},
    {"maxOrderTutorialSteps", Kind::Integer, "5"},
    {"orderFlowAutoHintInterval", Kind::Integer, "7"},
    {"tokensTutorialShowGlow", Kind::Boolean, "false"},
    {"tokensOfferTutorialShowPointer", Kind::Boolean, "false"},
};

// Null stands for a missing value and fits only the kinds that can lack one, so a null number or
// boolean does not pass. Numbers are told apart by their stored form: 2.0 fits Decimal but not
// Integer, and 2 the reverse.
bool KindFits(Kind kind, const Json::Value& json) {
    if (json.is_null()) return kind == Kind::Text || kind == Kind::List || kind == Kind::Record;
    switch (kind) {
        case Kind::Boolean:
            return json.is_boolean();
        case Kind::Integer:
            return json.is_number_integer();
        case Kind::Decimal:
            return json.is_number_float();
        case Kind::Text:
            return json.is_string();
        case Kind::List:
            return json.is_array();
        case Kind::Record:
            return json.is_object();
    }
    // The switch has no default label, so a compiler can warn when a new kind has no case; a value
    // outside the named kinds ends here.
    return false;
}

TEST(RemoteConfigDefaults, TableHoldsEveryKeyWithItsKindAndDefaultInOrder) {
    RemoteConfigDefaults defaults;
    const Json::Value& json = defaults.GetDefaults();
    // Both sizes are asserted first because the loop indexes the table and the field list with one
    // counter; a mismatch could otherwise read past an end.
    ASSERT_EQ(RemoteConfigDefaults::Fields().size(), kKeys.size());
    ASSERT_EQ(json.size(), kKeys.size());
    std::size_t index = 0;
    // The document must list its keys in field order. One sorted by name would give "TTSSpeed"
    // first, where "isDebuggerEnabled" is expected.
    for (const auto& [key, value] : json.items()) {
        const KeyCase& expected = kKeys[index];
        SCOPED_TRACE(expected.key);
        EXPECT_EQ(key, expected.key) << "at position " << index;
        EXPECT_EQ(RemoteConfigDefaults::Fields()[index].Kind, expected.kind);
        EXPECT_TRUE(KindFits(expected.kind, value)) << Json::Dump(value);
        // Rows without a JSON form are the long prompt texts and tiredRequest; name, order and
        // kind are still checked for them.
        if (expected.json) {
            EXPECT_EQ(value, Json::Parse(expected.json));
        }
        ++index;
    }
}

TEST(RemoteConfigDefaults, EveryKeyRoundTripsThroughItsJsonForm) {
    // Set every field from another object's JSON form of it: nothing may be lost or changed.
    RemoteConfigDefaults source;
    // The fields set here are null, empty or zero in a new object, so the defaults alone would not
    // show whether their contents survive.
    source.rateUsPlacement = Configs::RateUsPlacement{Configs::RateUsPlacementType::AssistantResponse, "5"};
    source.defaultItemsSet = std::vector<std::string>{"hat 1", "lips 2"};
    source.onBoardingStepsForPrepare = {Configs::GreetOnBoardingStep::Greet,
                                        Configs::GreetOnBoardingStep::GreetAfterAppearance};
    source.greetOnBoardingText = {{Configs::GreetOnBoardingStep::ForChild, {{"en", "Hi"}}}};
    source.onBoardingStepToEmotion = {{Configs::GreetOnBoardingStep::Explanation, "Joy"}};
    source.onBoardingPlacement = Configs::OnBoardingPlacement::OnGreet;
    // The overrides are optional and null until set, hence the extra level of braces. Inside, an
    // entry pairs a session number with its value: 60 for session 1 and 20 for session 3.
    source.adsSessionCappingOverride.interTimeoutOverride = {{{1, 60}, {3, 20}}};
    source.adsSessionCappingOverride.interTimeoutInSecondsForInterCountOverride = {{{2, {5, 6}}}};
    source.adsSessionCappingOverride.bannerEnabledOverride = {{{2, false}}};
    source.backendUrl = "http://backend";

    // The first pass covers the null and empty values, the second the filled ones. All changes to
    // source are made before this point, because its first GetDefaults call fixes the document.
    for (const RemoteConfigDefaults& original : {RemoteConfigDefaults(), source}) {
        RemoteConfigDefaults copy;
        copy.Apply(original.GetDefaults());
        for (const auto& field : RemoteConfigDefaults::Fields()) {
            SCOPED_TRACE(std::string(field.Name));
            // The copy starts from the defaults, so a changed field that Apply skipped shows up as
            // a difference in the second pass.
            EXPECT_EQ(field.Write(copy), field.Write(original));
        }
    }
    // Written forms could agree although Write drops the same part on both sides, so three
    // structured fields are also compared as values.
    RemoteConfigDefaults copy;
    copy.Apply(source.GetDefaults());
    EXPECT_EQ(copy.rateUsPlacement, source.rateUsPlacement);
    EXPECT_EQ(copy.adsSessionCappingOverride, source.adsSessionCappingOverride);
    EXPECT_EQ(copy.greetOnBoardingText, source.greetOnBoardingText);
}

TEST(RemoteConfigDefaults, PromptTextsAreTheAssistantsInstructions) {
    RemoteConfigDefaults defaults;
    EXPECT_EQ(
        defaults.emotionContext,
        "You are a virtual assistant agent.\n"
        "I will give you the assistant's answer, and your task is to choose the most appropriate "
        "animation for the assistant's answer.\n"
        "Answer simply in the form of the animation name.\n"
        "List of animations: Default Joy Sadness Thankfulness Anger Fear Disgust Surprise Love Boredom");
    // The defaults keep these placeholders as literal text; a misspelled one would no longer be
    // found here.
    for (const char* placeholder :
         {"{{deviceCountry}}", "{{deviceTime}}", "{{deviceDate}}", "{{deviceLanguage}}"})
        EXPECT_NE(defaults.assistantContext.find(placeholder), std::string::npos) << placeholder;
    EXPECT_EQ(std::count(defaults.assistantContext.begin(), defaults.assistantContext.end(), '\n'), 5);
    // Both suggestion texts share four line breaks and the word emoji in curly quotes. The search
    // compares bytes, so straight quotes would not match.
    for (const std::string* text : {&defaults.suggestionsContext, &defaults.tiredMoobleSuggestionsContext}) {
        EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 4);
        EXPECT_NE(text->find("“emoji”"), std::string::npos);
    }
    ASSERT_EQ(defaults.tiredRequest.size(), 1u);
    EXPECT_EQ(defaults.tiredRequest[0].Language, "en");
}

TEST(RemoteConfigDefaults, DefaultsJsonIsBuiltOnceAndLaterChangesAreNotSeen) {
    RemoteConfigDefaults defaults;
    // GetDefaults returns a reference to a document held by the object, so an equal address means
    // that no second one was handed out. The change to 9 therefore stays out of the JSON, which
    // still says 3.
    const Json::Value* first = &defaults.GetDefaults();
    defaults.suggestionsCount = 9;
    EXPECT_EQ(&defaults.GetDefaults(), first);
    EXPECT_EQ(defaults.GetDefaults()["suggestionsCount"], 3);
}

TEST(RemoteConfigDefaults, ApplyRejectsUnknownKeysAndValuesOfTheWrongKind) {
    // The fragment is searched for in the exception's message, so a row fixes the key or reason
    // that must be named but not the full wording.
    struct Case {
        const char* document;
        const char* fragment;
    };
    // Keys match by exact letter case, and 4.5 is refused rather than cut to 4. 4294967297 is 2^32
    // + 1 and would wrap to 1 in 32 bits; -3e9 lies below the smallest 32-bit integer,
    // -2147483648. Values inside lists and nested records are checked too.
    const std::vector<Case> cases = {
        {R"({"SuggestionsCount": 4})", "\"SuggestionsCount\" is no remote-configuration key"},
        {R"({"suggestionsCount": "4"})", "\"suggestionsCount\""},
        {R"({"suggestionsCount": 4.5})", "whole number"},
        {R"({"showOnBoarding": 1})", "\"showOnBoarding\""},
        {R"({"preFlyRequest": [{"Language": "en"}]})", "\"preFlyRequest\""},
        {R"({"onBoardingPlacement": 7})", "OnBoardingPlacement"},
        // Numbers an integer cannot hold: a wrapped or undefined conversion before.
        {R"({"suggestionsCount": 4294967297})", "out of range"},
        {R"({"ageCheckPlacements": [1, 1e300]})", "\"ageCheckPlacements\""},
        {R"({"adsSessionCappingOverride": {"sessionLengthInHours": 1e20}})", "out of range"},
        {R"({"adsSessionCappingOverride": {"interTimeoutOverride": [{"SessionNumber": 2, "Value": 8.8e86}]}})",
         "out of range"},
        {R"({"adsSessionCappingOverride": {"bannerEnabledOverride": [{"SessionNumber": -3e9, "Value": true}]}})",
         "out of range"},
        {R"([1, 2])", "JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        // A new object for each row keeps values applied by one document out of the next.
        RemoteConfigDefaults defaults;
        try {
            defaults.Apply(Json::Parse(c.document));
            // Reached only when Apply returns, so a document taken without complaint fails the
            // row. An exception of an unrelated type is not caught below and fails the test as
            // well.
            ADD_FAILURE() << "accepted";
        } catch (const Json::TypeMismatchException& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

TEST(RemoteConfigDefaults, EnumerationsReadFromNumbersOrMemberNames) {
    RemoteConfigDefaults defaults;
    // A list may mix both forms: "StuckInGumHelp" is matched by member name, and the number 2
    // gives ForParent.
    defaults.Apply(Json::Parse(R"({"onBoardingPlacement": "OnGreet",
        "onBoardingStepToEmotion": [{"type": "StuckInGumHelp", "emotion": "Fear"}, {"type": 2, "emotion": "Joy"}]})"));
    EXPECT_EQ(defaults.onBoardingPlacement, Configs::OnBoardingPlacement::OnGreet);
    ASSERT_EQ(defaults.onBoardingStepToEmotion.size(), 2u);
    EXPECT_EQ(defaults.onBoardingStepToEmotion[0].type, Configs::GreetOnBoardingStep::StuckInGumHelp);
    EXPECT_EQ(defaults.onBoardingStepToEmotion[1].type, Configs::GreetOnBoardingStep::ForParent);
}

}  // namespace
