// The onboarding service over save packages kept as texts: its packages and flags, the remote
// settings read at Bootstrap, the questionnaire's outcome, and the deletion of the child's data.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "assistant_screen/onboarding/on_boarding_response_config.h"
#include "assistant_screen/onboarding/user_on_boarding_service.h"
#include "engine/log.h"
#include "foundation/testing/scripted_remote_config.h"
#include "profile/saving/save_container.h"
#include "profile/testing/text_saving_service.h"

namespace Services::UserOnBoarding {
namespace {

using RemoteConfig::ParameterVariant;
using SavingService::Testing::TextSavingService;
using ::testing::ElementsAre;

// Holds the remote values and the saved texts outside any service, so one test can start several
// services over the same state, as successive launches would. Settings are read at Bootstrap, so a
// test sets Remote and Store first and calls Started() afterwards, and has to start another
// service to see a later change.
class OnBoardingService : public ::testing::Test {
  protected:
    // Each call makes a new service with a new saving service over the same texts, so nothing held
    // in memory by an earlier service carries over.
    std::shared_ptr<UserOnBoardingService> Started() {
        auto service =
            std::make_shared<UserOnBoardingService>(remote, std::make_shared<TextSavingService>(texts));
        service->Bootstrap();
        return service;
    }
    void Remote(const std::string& key, const std::string& text) {
        remote->values[key] = ParameterVariant(text);
    }
    // Writes the package text directly, in the form the saving service reads, to stand for data
    // left by an earlier launch. The type T has to match the one the service reads for that key.
    template <class T>
    void Store(const std::string& key, T value) {
        (*texts)[key] = SavingService::SaveContainer<T>(std::move(value)).ToPackageText();
    }

    std::shared_ptr<RemoteConfig::Testing::ScriptedRemoteConfig> remote =
        std::make_shared<RemoteConfig::Testing::ScriptedRemoteConfig>();
    std::shared_ptr<TextSavingService::Texts> texts = std::make_shared<TextSavingService::Texts>();
    Engine::LogCapture log;
};

TEST_F(OnBoardingService, BeforeBootstrapEverythingReadsAsNotOpen) {
    Remote("showOnBoarding", "true");
    // Built by hand because Started() would bootstrap it. The remote already says "true", but the
    // service still reads as disabled until Bootstrap() has taken the value in.
    UserOnBoardingService service(remote, std::make_shared<TextSavingService>(texts));
    EXPECT_EQ(service.OnBoardingPlacement(), OnBoardingPlacement::OnStart);
    EXPECT_FALSE(service.IsOnBoardingEnabled());
    EXPECT_FALSE(service.IsOnBoardingPassed());
    EXPECT_EQ(service.ChildName(), "");
    EXPECT_EQ(service.ChildAge(), 0);
    EXPECT_TRUE(service.Topics().empty());
    EXPECT_EQ(service.DefaultChildName(), "Friend");
    // Reads before Bootstrap() give defaults, but a write throws, so an answer cannot be lost
    // silently.
    EXPECT_THROW(service.SetChildName("Ann"), System::InvalidOperationException);
}

// Each flag reads its own package, written as the profile stores it.
struct FlagCase {
    // The getter is a member pointer, so one loop can pair every package key with every flag.
    const char* key;
    bool (IUserOnBoardingService::*get)() const;
};

TEST_F(OnBoardingService, EachFlagIsItsOwnPackage) {
    const FlagCase cases[] = {
        {"UserOnBoarding/IS_ONBOARDING_PASSED", &IUserOnBoardingService::IsOnBoardingPassed},
        {"UserOnBoarding/IS_ONBOARDING_SKIPPED", &IUserOnBoardingService::IsOnBoardingSkipped},
        {"UserOnBoarding/IS_ONBOARDING_STARTED", &IUserOnBoardingService::IsOnBoardingStarted},
        {"UserOnBoarding/DO_NOT_SHOW_AFTER_UPDATE", &IUserOnBoardingService::DoNotShowAfterUpdate},
        {"UserOnBoarding/IS_WAS_GREET_ONBOARDING", &IUserOnBoardingService::IsWasGreetOnBoarding},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        texts->clear();
        Store<bool>(c.key, true);
        auto service = Started();
        // The expected value is true only where both references name the same row. Across the five
        // rounds that makes 25 checks, so a getter reading another flag's package would show up.
        for (const auto& other : cases) EXPECT_EQ(((*service).*other.get)(), &other == &c) << other.key;
    }
}

TEST_F(OnBoardingService, ThePersonalisationIsOneRecordWithAbsentFieldsAsNull) {
    auto saving = std::make_shared<TextSavingService>(texts);
    UserOnBoardingService fresh(remote, saving);
    fresh.Bootstrap();
    // Nothing has been set yet, so this writes the record of a new user: absent texts and topics
    // are stored as null and the age as 0. The type names are part of the compared text and must
    // stay exactly as they are.
    saving->Save();
    EXPECT_EQ(
        (*texts)["UserOnBoarding/PERSONALIZATION_DATA"],
        R"({"$type":"Services.SavingService.SavingService+SaveContainer`1[[Services.UserOnBoarding.PersonalizationData, Assembly-CSharp]], Assembly-CSharp","Item":{"$type":"Services.UserOnBoarding.PersonalizationData, Assembly-CSharp","childName":null,"childAge":0,"parentWishes":null,"topics":null}})");

    fresh.SetChildName("Ann");
    fresh.SetChildAge(6);
    fresh.SetTopics({"Space", "Food"});
    fresh.SetParentWishes("Talk about the stars");
    saving->Save();
    // A second service over the same texts shows that the values come back from the package and
    // not from memory.
    auto again = Started();
    EXPECT_EQ(again->ChildName(), "Ann");
    EXPECT_EQ(again->ChildAge(), 6);
    EXPECT_THAT(again->Topics(), ElementsAre("Space", "Food"));
    EXPECT_EQ(again->ParentWishes(), "Talk about the stars");
}

TEST_F(OnBoardingService, TheParentsTextsAreKeptWithinLimitsWithoutControlsOrBraces) {
    auto service = Started();
    // The outer spaces, the \x01, the newline and all four braces go, while the letters inside the
    // braces stay: "An", "n" and "age" join to "Annage".
    service->SetChildName("  An\x01n{{age}}\n  ");
    EXPECT_EQ(service->ChildName(), "Annage");
    // Names are cut to 64 characters rather than refused.
    service->SetChildName(std::string(200, 'x'));
    EXPECT_EQ(service->ChildName().size(), 64u);
    // The braces and \x7f are removed, leaving the 9 characters of "Be gentle" before the first w.
    // The limit of 500 applies to the cleaned text, so 491 of the 900 w's remain.
    service->SetParentWishes("Be {gentle}\x7f" + std::string(900, 'w'));
    EXPECT_EQ(service->ParentWishes().substr(0, 12), "Be gentlewww");
    EXPECT_EQ(service->ParentWishes().size(), 500u);
}

struct PlacementCase {
    const char* text;
    OnBoardingPlacement placement;
};

TEST_F(OnBoardingService, ThePlacementIsAMemberNameInExactCaseOrANumber) {
    // Names match by exact case, so "ongreet" falls back to OnStart just as the unknown "Later"
    // does. Numbers are taken as they are: "1" is OnGreet, and "7" is kept even though no member
    // has that value, so code that switches on the placement has to expect it.
    const PlacementCase cases[] = {
        {"OnStart", OnBoardingPlacement::OnStart}, {"OnGreet", OnBoardingPlacement::OnGreet},
        {"1", OnBoardingPlacement::OnGreet},       {"0", OnBoardingPlacement::OnStart},
        {"ongreet", OnBoardingPlacement::OnStart}, {"Later", OnBoardingPlacement::OnStart},
        {"", OnBoardingPlacement::OnStart},        {"7", static_cast<OnBoardingPlacement>(7)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Remote("onBoardingPlacement", c.text);
        EXPECT_EQ(Started()->OnBoardingPlacement(), c.placement);
    }
}

TEST_F(OnBoardingService, EmotionsComeFromTheFirstEntryOfTheirStep) {
    // The step may be given as a number or as a member name. Type 2 and "ForParent" are the same
    // step, and the earlier entry wins, so the answer is "Happy" and not "Idle". ForChild has no
    // entry and gives nullopt.
    Remote(
        "onBoardingStepToEmotion",
        R"([{"type": 2, "emotion": "Happy"}, {"type": "ForParent", "emotion": "Idle"}, {"type": 0, "emotion": "Greetings"}])");
    auto service = Started();
    EXPECT_EQ(service->GetEmotionByStep(GreetOnBoardingStep::ForParent), "Happy");
    EXPECT_EQ(service->GetEmotionByStep(GreetOnBoardingStep::Greet), "Greetings");
    EXPECT_EQ(service->GetEmotionByStep(GreetOnBoardingStep::ForChild), std::nullopt);
    // The new value is seen only by the service started on the next line; the one above keeps what
    // it read at its own Bootstrap().
    Remote("onBoardingStepToEmotion", "[]");
    EXPECT_EQ(Started()->GetEmotionByStep(GreetOnBoardingStep::ForParent), std::nullopt);
}

TEST_F(OnBoardingService, AnUnreadableRemoteValueEndsTheReadingAndKeepsWhatCameBefore) {
    Remote("onBoardingPlacement", "OnGreet");
    Remote("showOnBoarding", "true");
    // Broken on purpose. Started() still returns normally, so Bootstrap() handles the failure
    // itself: the exception goes to the log, the placement and the enabled flag keep their remote
    // values, and no emotion is available.
    Remote("onBoardingStepToEmotion", "{not json");
    auto service = Started();
    EXPECT_EQ(service->OnBoardingPlacement(), OnBoardingPlacement::OnGreet);
    EXPECT_TRUE(service->IsOnBoardingEnabled());
    EXPECT_EQ(service->GetEmotionByStep(GreetOnBoardingStep::Greet), std::nullopt);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, ""));
}

TEST_F(OnBoardingService, TheQuestionnaireCanBeShownOnlyWhenEnabledAndNothingHasEndedIt) {
    Remote("showOnBoarding", "true");
    EXPECT_TRUE(Started()->IsOnBoardingCanBeShowed());
    // Any one of these four flags is enough to keep the questionnaire closed. The started flag is
    // not among them.
    for (const char* key :
         {"UserOnBoarding/IS_ONBOARDING_PASSED", "UserOnBoarding/IS_ONBOARDING_SKIPPED",
          "UserOnBoarding/IS_WAS_GREET_ONBOARDING", "UserOnBoarding/DO_NOT_SHOW_AFTER_UPDATE"}) {
        SCOPED_TRACE(key);
        // Removes the previous round's package, so each flag is tested alone.
        texts->clear();
        Store<bool>(key, true);
        EXPECT_FALSE(Started()->IsOnBoardingCanBeShowed());
    }
    // With no flags left, the remote switch is the only thing that can keep the questionnaire
    // closed.
    texts->clear();
    Remote("showOnBoarding", "false");
    auto disabled = Started();
    EXPECT_FALSE(disabled->IsOnBoardingCanBeShowed());
    // The task is already complete when nothing is shown, so a caller that awaits it simply goes
    // on.
    EXPECT_TRUE(disabled->StartOnboarding().IsCompleted()) << "nothing is shown";
}

TEST_F(OnBoardingService, DeletingClearsTheChildsDataAndTheQuestionnaireFlagsOnce) {
    Remote("showOnBoarding", "true");
    auto saving = std::make_shared<TextSavingService>(texts);
    UserOnBoardingService service(remote, saving);
    service.Bootstrap();
    service.SetChildName("Zuzanna");
    service.SetChildAge(6);
    service.SetTopics({"Dinosaurs"});
    service.SetParentWishes("Marigold");
    service.SetIsOnBoardingPassed(true);
    service.SetIsOnBoardingSkipped(true);
    service.SetIsOnBoardingStarted(true);
    service.SetIsWasGreetOnBoarding(true);
    Store<bool>("UserOnBoarding/DO_NOT_SHOW_AFTER_UPDATE", true);
    int updates = 0;
    // Declared after the counter it captures by reference and kept as a local, so both last
    // through the whole test.
    Engine::Delegate<void()> counter([&updates] { ++updates; });
    service.DataUpdated().AddListener(counter);
    // Replaces the first name, so the later search covers an overwritten value as well as the
    // current ones.
    service.SetChildName("Quentin");
    EXPECT_EQ(updates, 0) << "a property write raises nothing";

    service.DeletePersonalizationData();
    // One notification for the whole deletion, although it clears the record and several flags.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(service.Personalization(), PersonalizationData{});
    EXPECT_FALSE(service.IsOnBoardingPassed());
    EXPECT_FALSE(service.IsOnBoardingSkipped());
    EXPECT_FALSE(service.IsOnBoardingStarted());
    EXPECT_FALSE(service.DoNotShowAfterUpdate());
    EXPECT_TRUE(service.IsWasGreetOnBoarding()) << "the greeting's flag is the settings' to clear";
    // The texts are searched after a save, so what is checked is the stored record itself and not
    // only the service's memory.
    saving->Save();
    const auto& record = (*texts)["UserOnBoarding/PERSONALIZATION_DATA"];
    for (const char* given : {"Quentin", "Zuzanna", "Dinosaurs", "Marigold"})
        EXPECT_EQ(record.find(given), std::string::npos) << given;
    // The log is searched as well, because deleting the record would not help if a message had
    // repeated the child's data.
    for (const auto& entry : log.Entries())
        for (const char* given : {"Quentin", "Zuzanna", "Dinosaurs", "Marigold"})
            EXPECT_EQ(entry.message.find(given), std::string::npos) << entry.message;
}

// The set holds Greet twice, as "Hi" and "Hi again". The lookup answers with the first, and a step
// without an entry gives a null pointer, so callers have to check before using the result.
TEST(OnBoardingResponseConfigs, TheFirstConfigurationOfAStepAnswersAndAStepNoneCarriesHasNone) {
    // Builds an entry in which only the step and the content differ; the remaining arguments are
    // neutral, since the lookup goes by step.
    auto line = [](GreetOnBoardingStep step, const char* content) {
        return OnBoardingResponseConfig{
            std::make_shared<TextSpeech::OnBoardingResponse>(
                step, content, std::vector<TextSpeech::Suggestion>{}, "", "", ::AssistantCommand::None),
            nullptr};
    };
    OnBoardingResponseConfigsSet set;
    set.onBoardingResponseConfigs = {line(GreetOnBoardingStep::Greet, "Hi"),
                                     line(GreetOnBoardingStep::ForParent, "Hello, grown-up"),
                                     line(GreetOnBoardingStep::Greet, "Hi again")};
    // ASSERT rather than EXPECT, because the next line dereferences the result.
    ASSERT_NE(set.GetConfig(GreetOnBoardingStep::Greet), nullptr);
    EXPECT_EQ(set.GetConfig(GreetOnBoardingStep::Greet)->onBoardingResponse->Content, "Hi");
    EXPECT_EQ(set.GetConfig(GreetOnBoardingStep::ForChild), nullptr);
}

}  // namespace
}  // namespace Services::UserOnBoarding
