#pragma once
// The local default of every remote-configuration key. Each public field is one key, named
// exactly like the key (keys are case-sensitive); Fields() is the explicit table of them, in
// the order of the JSON form. A field left without a value (none) reads as "", false, 0 or no
// object; deployments give those their values in the configuration document.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/configs/remote_config_records.h"
#include "json/value.h"

namespace Configs {

class RemoteConfigDefaults;

// What a key holds; a list or a record is read through GetValue<T> from its JSON text.
enum class RemoteConfigValueKind { Boolean, Integer, Decimal, Text, List, Record };

struct RemoteConfigField {
    std::string_view Name;
    RemoteConfigValueKind Kind;
    // The field's JSON form (null for none).
    Json::Value (*Write)(const RemoteConfigDefaults& defaults);
    // Sets the field from its JSON form; throws nlohmann's or Json's exceptions when it does not fit.
    void (*Read)(RemoteConfigDefaults& defaults, const Json::Value& json);
};

class RemoteConfigDefaults {
  public:
    // The built-in defaults; "apiServerUrl" is the relay address of the deployment settings'
    // defaults until a deployment sets its own.
    RemoteConfigDefaults();

    // App, shell and services
    bool isDebuggerEnabled = false;
    bool useLocalTime = false;
    std::optional<std::string> backendUrl;
    bool showLoginButton = true;
    std::optional<std::string> privacyUrl;
    std::optional<std::string> termsUrl;
    std::optional<std::string> mailUrl;
    // Age-gate placement numbers; the questionnaire (0) and the greeting's parent path (1) are
    // gated unless a deployment says otherwise.
    std::vector<int> ageCheckPlacements{0, 1};
    bool showAgeCheckScreenCloseButton = false;

    // Rate-us
    int rateusMinRating = 1;
    int rateusReward = 1;
    int rateusMaxImpressionsPerSession = 3;
    int rateusCloseButtonDelay = 1;
    std::optional<RateUsPlacement> rateUsPlacement;

    // Assistant conversation
    std::string apiServerUrl;
    std::string assistantModel = "gpt-4o";
    std::vector<std::string> assistantAgents{"completion", "suggestions", "TTS"};
    std::string assistantContext;
    std::string suggestionsContext;
    std::string emotionContext;
    std::string tiredMoobleSuggestionsContext;
    std::string toolsSetup;
    int assistantMaxContext = 10;
    int suggestionsCount = 3;
    double assistantSpeed = 2;
    int assistantDelay = 1;
    int targetChatLength = 10;
    int targetChatDays = 10;
    std::string TTSVoice = "nova";
    double TTSSpeed = 0.95;
    bool isSpeechSynthesizedOnServer = false;
    std::vector<LanguageString> preFlyRequest;
    std::vector<LanguageString> preFlyTutorialRequest;
    double onBoardingGreetTTSSpeed = 0.7;
    std::vector<GreetOnBoardingStep> onBoardingStepsForPrepare;
    std::vector<GreetOnBoardingTextStep> greetOnBoardingText;
    std::vector<LanguageString> tiredRequest;

    // Chat screen, voice and recording
    double assistantTextSpeed = 0.1;
    double assistantPitch = 2;
    double prerecordedPitch = 2;
    double startAudioCrop = 0.1;
    double audioMixerPitchData = 2;
    int reportContextCount = 30;
    bool isAssistantMiniShopEnabled = false;
    // The mini shop's free-token card; its record type belongs to the chat screen, so the
    // default is kept in JSON form: an empty record, every field empty.
    Json::Value adsShopItemData = Json::Value::object();

    // Onboarding and greeting
    // Off until a deployment asks for the questionnaire at session start.
    bool showOnBoarding = false;
    OnBoardingPlacement onBoardingPlacement = OnBoardingPlacement::OnStart;
    std::vector<OnBoardingStepToEmotion> onBoardingStepToEmotion;
    bool isOnBoardingAppearanceEnabled = false;
    bool hideBannerOnOnBoardingGreeting = false;
    int targetBubbleTapsCount = 5;

    // Tokens
    int dailyTokens = 45000;
    int rewardedVideoTokens = 555;
    bool spendFreeFirst = true;
    bool miniShopEnabled = true;
    int dailyTokensAllowance = 90000;
    int rewardedVideoTokensAmount = 888;
    int tokensOfferCloseButtonDelay = 2;
    // The tokens offer screen's free card, in JSON form like adsShopItemData.
    Json::Value tokensOfferFreeCardData = Json::Value::object();

    // Ads
    bool bannerEnabled = true;
    int interTimeoutInSeconds = 15;
    std::vector<int> interTimeoutInSecondsForInterCount{12, 24, 36};
    std::vector<int> interTimeoutInSecondsForInterCountFirstSession{10, 20, 30};
    int interDelayAfterRewardInSeconds = 30;
    int firstNInterShows = 2;
    bool firstNInterShowsFirstSessionOnly = false;
    bool customBannerRefresh = false;
    int customBannerRefreshRate = 10;
    std::vector<int> customBannerRefreshRatePerShow;
    AdsSessionCappingOverride adsSessionCappingOverride{.sessionLengthInHours = 4};

    // Customisation
    int freeSlotsCount = 3;
    std::optional<std::string> defaultBodyColorId;
    std::optional<std::vector<std::string>> defaultItemsSet;
    std::string defaultTutorialEyeline = "eyeline 1";
    bool customizationTutorialRandomItem = false;
    // Item packs per category, in JSON form (their record belongs to the customisation screens).
    Json::Value itemsPacks = Json::Value::array();

    // Game tasks: the reset hours have no built-in value (0); deployments set them.
    int dailyTasksResetHours = 0;
    int premiumTasksResetHours = 0;
    int premiumTasksMaxCount = 2;

    // Tutorials
    bool skipTutorial = false;
    int tutorialResponses = 5;
    std::optional<std::string> tutorialRewardItemId;
    int maxOrderTutorialSteps = 5;
    int orderFlowAutoHintInterval = 7;
    bool tokensTutorialShowGlow = false;
    bool tokensOfferTutorialShowPointer = false;

    static const std::vector<RemoteConfigField>& Fields();
    // The field of a key, or null (exact case).
    static const RemoteConfigField* FindField(std::string_view key);

    // The JSON form of the public fields: one property per field, in table order. Built at the
    // first call and kept, so later changes to the fields are not seen.
    const Json::Value& GetDefaults() const;

    // Sets the fields a document names over the current values. Throws
    // Json::TypeMismatchException naming the key for an unknown key or a value that does not fit.
    void Apply(const Json::Value& document);

  private:
    mutable std::optional<Json::Value> _defaultsJson;
};

void from_json(const Json::Value& json, RemoteConfigDefaults& defaults);

}  // namespace Configs
