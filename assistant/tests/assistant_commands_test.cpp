// The assistant commands in the pet's scene: which action names make which command, what each
// command opens, and the dance from its start to every way it can end.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "assistant/command/customization_command.h"
#include "assistant/command/dance_command.h"
#include "assistant/command/tasks_command.h"
#include "async/testing/failure_of.h"
#include "command_test_world.h"
#include "engine/log.h"
#include "pet/reactions/animation_trigger_name.h"

namespace CommandTest {
namespace {

using Async::Testing::FailureOf;
using Services::Assistant::Command::IAssistantCommand;

// An empty `command` means the factory must return null for that action name.
struct FactoryCase {
    const char* action;
    std::optional<AssistantCommand> command;
};

class CommandFactory : public CommandWorld, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(CommandFactory, MakesTheCommandOfExactlyItsMemberName) {
    const auto& [action, expected] = GetParam();
    auto command = factory->Create(action);
    if (!expected) {
        EXPECT_EQ(command, nullptr);
        return;
    }
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Command(), *expected);
    // The first command is still held here, so its address cannot be reused and a differing
    // pointer proves a second object.
    EXPECT_NE(factory->Create(action), command) << "a new command for every request";
}

// The rejected names each miss by one thing: letter case, a trailing space, a shortened word, no
// text at all. "None" is refused although it is spelled like a member name.
INSTANTIATE_TEST_SUITE_P(
    ActionNames, CommandFactory,
    ::testing::Values(FactoryCase{"Customization", AssistantCommand::Customization},
                      FactoryCase{"Dancing", AssistantCommand::Dancing},
                      FactoryCase{"Tasks", AssistantCommand::Tasks}, FactoryCase{"None", std::nullopt},
                      FactoryCase{"dancing", std::nullopt}, FactoryCase{"TASKS", std::nullopt},
                      FactoryCase{"Tasks ", std::nullopt}, FactoryCase{"Dance", std::nullopt},
                      FactoryCase{"", std::nullopt}));

class Commands : public CommandWorld {};

TEST_F(Commands, TasksOpensTheHubAndAFrameLaterTheOrdersOnTheRootStack) {
    // Only the task is kept. The pointer from Create is dropped at the end of this statement, so
    // the action has to finish without the test holding its command.
    auto action = factory->Create("Tasks")->Action();

    EXPECT_TRUE(IsTop<MainScreen>(*sceneNavigator));
    EXPECT_EQ(rootNavigator->StackSize(), 0) << "the orders wait a frame";
    loop.RunFrame();
    EXPECT_TRUE(IsTop<Game::Orders::OrdersScreen>(*rootNavigator));
    EXPECT_EQ(FailureOf(action), "no failure") << "done once both are pushed";
}

TEST_F(Commands, CustomizationOpensTheHubAndAFrameLaterPressesItsClothesButton) {
    int clothesPressed = 0;
    auto action = factory->Create("Customization")->Action();
    auto hub = sceneNavigator->Current().Lock();
    ASSERT_TRUE(IsTop<MainScreen>(*sceneNavigator));
    // The button is pressed a frame after the hub opens, so a listener added now still hears it.
    // The cast relies on the type check just above.
    static_cast<MainScreen&>(*hub).ClothesButton()->OnClick().AddListener([&] { ++clothesPressed; });

    EXPECT_EQ(clothesPressed, 0);
    loop.RunFrame();
    EXPECT_EQ(clothesPressed, 1);
    EXPECT_EQ(FailureOf(action), "no failure");
    // Unlike the tasks command, this one leaves the root stack alone.
    EXPECT_EQ(rootNavigator->StackSize(), 0);
}

// Starts a dance and checks its two steady states: under way, and fully undone. Tests call
// StartDance, end the dance in their own way, and finish with ExpectRestored, which moves the
// clock forward itself.
class Dance : public CommandWorld {
  protected:
    // Started and past its first frame: the pet dances and the dance screen is up.
    Async::Task<> StartDance() {
        // The action is still pending when it is returned, so the caller can watch how it ends.
        auto action = factory->Create("Dancing")->Action();
        loop.RunFrames(2);
        return action;
    }
    void ExpectDancing() {
        EXPECT_TRUE(ambience->paused);
        // A failed ASSERT leaves only this helper, which keeps the null ball from being
        // dereferenced below; the calling test carries on.
        ASSERT_TRUE(Ball().IsAlive());
        EXPECT_TRUE(Ball()->IsShown());
        EXPECT_TRUE(DanceScreen().IsAlive());
    }
    // The lights back where they were, the ambience playing, the pet's animation over and the
    // ball out and destroyed.
    void ExpectRestored() {
        // The lights start back when the dance ends, so a whole fade plus 0.1 s must pass before
        // they can be compared. Call this only after the dance has ended.
        loop.RunFor(DanceCommand::kLightsFadeSeconds + 0.1);
        EXPECT_FLOAT_EQ(mainLight->Intensity(), kMainIntensity);
        EXPECT_FLOAT_EQ(additionalLight->Intensity(), kAdditionalIntensity);
        EXPECT_FALSE(ambience->paused);
        EXPECT_EQ(ambience->calls.back(), "Play 0.500000");
        // A dance that failed before the pet's animation has played nothing, and back() on an
        // empty list would be undefined.
        if (!reactions->played.empty()) {
            EXPECT_TRUE(reactions->played.back().token.IsCancellationRequested());
            // One forced stop is due for each animation played, so a test that dances twice
            // expects two.
            EXPECT_EQ(reactions->forceStops, static_cast<int>(reactions->played.size()));
        }
        EXPECT_EQ(anchor->ChildCount(), 0) << "the ball is destroyed after its animation time";
    }
};

TEST_F(Dance, EndsAfterThirtySecondsWithTheLightsBackTwoSecondsLater) {
    // Opened before the dance starts, because the line looked for is written during the start.
    Engine::LogCapture log;
    auto action = StartDance();
    EXPECT_TRUE(log.Contains("[Dance] 1"));
    // Comparing the whole list also shows that the ambience got no other call so far.
    EXPECT_EQ(ambience->calls, std::vector<std::string>{"Pause 1.000000"});
    ASSERT_EQ(reactions->played.size(), 1u);
    EXPECT_EQ(reactions->played[0].trigger, Game::Mooble::View::Reactions::TriggerHash(
                                                Game::Mooble::View::Reactions::AnimationTriggerName::Disco));
    EXPECT_TRUE(reactions->played[0].loop);
    EXPECT_EQ(reactions->played[0].layer, 0);
    loop.RunFor(DanceCommand::kLightsFadeSeconds);
    EXPECT_FLOAT_EQ(mainLight->Intensity(), 0);
    EXPECT_FLOAT_EQ(additionalLight->Intensity(), 0);

    // With a 30 s dance and a 2 s fade this runs 27.5 s more, to about 29.5 s. The dance must
    // still be on there, and the next 0.6 s carries it past 30 s.
    loop.RunFor(DanceCommand::kDanceSeconds - DanceCommand::kLightsFadeSeconds - 0.5);
    ExpectDancing();
    EXPECT_EQ(FailureOf(action), "pending");
    loop.RunFor(0.6);
    EXPECT_EQ(FailureOf(action), "no failure");
    EXPECT_EQ(sceneNavigator->StackSize(), 0) << "the dance screen is closed";
    // The way back has only just begun, so a light already at full strength would mean it jumped
    // instead of fading.
    EXPECT_LT(mainLight->Intensity(), kMainIntensity) << "the lights come back over 2 s";
    ExpectRestored();
}

TEST_F(Dance, TheChildsStopEndsItAtOnce) {
    auto action = StartDance();
    // Far short of the thirty seconds, so only the tap can have ended the dance.
    loop.RunFor(5);
    ui.Tap(DanceScreen()->StopButton());
    loop.RunFrame();

    EXPECT_EQ(FailureOf(action), "no failure");
    EXPECT_EQ(sceneNavigator->StackSize(), 0);
    // At this moment the ball still exists but is hidden; it is destroyed later, which
    // ExpectRestored checks after moving the clock.
    EXPECT_FALSE(Ball()->IsShown());
    EXPECT_FALSE(discoLights.IsAlive()) << "the overlay's own lights go with it";
    ExpectRestored();
}

TEST_F(Dance, ADanceStartedWhileTheLightsComeBackRemembersTheirFullIntensity) {
    auto first = StartDance();
    // Completing the screen's source ends the dance without a tap.
    DanceScreen()->CompletionSource().TrySetResult();
    // A quarter of the 2 s fade leaves the light partway. A second dance that took this dim value
    // as the one to return to would fail in ExpectRestored.
    loop.RunFor(0.5);
    ASSERT_LT(mainLight->Intensity(), kMainIntensity) << "still coming back";

    // Opened after the first dance, so that dance's own log line cannot satisfy the check below.
    Engine::LogCapture log;
    auto second = StartDance();
    EXPECT_TRUE(log.Contains("[Dance] 1")) << "the running tween is completed first";
    DanceScreen()->CompletionSource().TrySetResult();
    loop.RunFrame();
    ExpectRestored();
}

TEST_F(Dance, ARoomWithOneLightDancesAndGetsItBack) {
    auto oneLight = scene->CreateSubContainer();
    // A null light bound under the additional light's id stands for a room without one. It is
    // bound in a sub-container, so the scene's own binding stays as it was.
    oneLight->Bind<Engine::Light>()
        .WithId(DanceCommand::MainSceneAdditionalLightId)
        .FromInstance(std::shared_ptr<Engine::Light>());
    auto action = oneLight->Instantiate<DanceCommand>()->Action();
    loop.RunFor(DanceCommand::kLightsFadeSeconds + 0.1);
    EXPECT_FLOAT_EQ(mainLight->Intensity(), 0);
    // The scene still has its second light, but this command was given null in its place and so
    // must not touch it.
    EXPECT_FLOAT_EQ(additionalLight->Intensity(), kAdditionalIntensity) << "not the dance's light";

    DanceScreen()->CompletionSource().TrySetResult();
    loop.RunFrame();
    EXPECT_EQ(FailureOf(action), "no failure");
    ExpectRestored();
}

// Another flow's screen over the dance screen when the dance ends: that screen stays on top, and
// the dance screen goes once it is on top again.
TEST_F(Dance, ItsEndClosesItsOwnScreenNotTheOneOnTop) {
    auto action = StartDance();
    auto danceScreen = DanceScreen();
    sceneNavigator->Push<CoveringScreen>();
    // Together with the frames StartDance already ran, this goes past the end of the dance.
    loop.RunFor(DanceCommand::kDanceSeconds);

    EXPECT_EQ(FailureOf(action), "no failure");
    EXPECT_TRUE(IsTop<CoveringScreen>(*sceneNavigator)) << "the other flow's screen stays";
    // The finished dance screen is still underneath, waiting for the covering screen to leave.
    EXPECT_EQ(sceneNavigator->StackSize(), 2);
    sceneNavigator->Pop();
    loop.RunFrame();
    EXPECT_EQ(sceneNavigator->StackSize(), 0) << "the dance screen goes when it is on top again";
    ExpectRestored();
}

// A profile whose packages cannot be read: the ball fails as it comes in, the lights already
// dimming.
class BrokenSaving final : public Services::SavingService::ISavingService {
  public:
    Utils::Events::Event<>& OnBeforeSave() override { return onBeforeSave; }
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }

  protected:
    std::shared_ptr<Services::SavingService::ISaveContainerBase> GetPackageCore(
        const std::string&, const Services::SavingService::PackageFactory&) override {
        // The failure test compares this text, so the two must be changed together.
        throw std::runtime_error("the profile is unreadable");
    }
    std::shared_ptr<Services::SavingService::ISaveContainerBase> ResetPackageCore(
        const std::string& key, const Services::SavingService::PackageFactory& factory) override {
        // Ends in the same throw, so a reset cannot succeed where a read fails.
        return GetPackageCore(key, factory);
    }

  private:
    Utils::Events::InvokableEvent<> onBeforeSave;
};

// How far the dance has got when it breaks: the ball not yet in, the pet not yet dancing, or
// everything running beneath another screen. Each stage leaves more to undo.
enum class FailurePoint { AsTheBallComesIn, BeforeThePetDances, WhileCovered };

struct FailureCase {
    const char* name;
    FailurePoint point;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* os) {
    *os << failure.name;
}

class DanceFailure : public Dance, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DanceFailure, UndoesEverythingItChangedAndStillFails) {
    const FailurePoint point = GetParam().point;
    // Has to be set before the dance starts; the other two cases leave the pet able to play.
    reactions->failToPlay = point == FailurePoint::BeforeThePetDances;
    auto brokenProfile = scene->CreateSubContainer();
    brokenProfile->Bind<Services::SavingService::ISavingService>().FromInstance(
        std::make_shared<BrokenSaving>());
    // The unreadable profile reaches only a command instantiated from its own container. The other
    // two cases start through the factory with the ordinary profile.
    auto action = point == FailurePoint::AsTheBallComesIn
                      ? brokenProfile->Instantiate<DanceCommand>()->Action()
                      : StartDance();
    // StartDance has already run two frames, but the directly started action has run none and
    // needs these to fail.
    loop.RunFrames(2);
    switch (point) {
        case FailurePoint::AsTheBallComesIn:
            EXPECT_EQ(FailureOf(action), "the profile is unreadable");
            break;
        case FailurePoint::BeforeThePetDances:
            EXPECT_EQ(FailureOf(action), "The pet's animator is gone");
            break;
        case FailurePoint::WhileCovered: {
            // Taken while the dance screen is still on top, since it has to be reached after
            // another screen covers it.
            auto danceScreen = DanceScreen();
            // Lets the lights go fully dark, so restoring them has the whole way to go.
            loop.RunFor(DanceCommand::kLightsFadeSeconds);
            sceneNavigator->Push<CoveringScreen>();
            loop.RunFrame();
            // The error arrives through the same source that ends a dance normally, so the failure
            // must lead to the same clean-up.
            danceScreen->CompletionSource().TrySetException(
                std::make_exception_ptr(std::runtime_error("the dance screen broke")));
            loop.RunFrame();
            EXPECT_EQ(FailureOf(action), "the dance screen broke");
            EXPECT_TRUE(IsTop<CoveringScreen>(*sceneNavigator)) << "the other flow's screen stays";
            // As with a normal end, the dance screen can go only once it is on top again; the
            // empty stack is checked below for all three cases.
            sceneNavigator->Pop();
            loop.RunFrame();
            break;
        }
    }
    EXPECT_EQ(sceneNavigator->StackSize(), 0);
    // Depending on the failure point the ball may not exist, so it is looked at only while alive.
    if (Ball().IsAlive()) {
        EXPECT_FALSE(Ball()->IsShown());
    }
    ExpectRestored();
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Points, DanceFailure,
                         ::testing::Values(FailureCase{"AsTheBallComesIn", FailurePoint::AsTheBallComesIn},
                                           FailureCase{"BeforeThePetDances",
                                                       FailurePoint::BeforeThePetDances},
                                           FailureCase{"WhileCovered", FailurePoint::WhileCovered}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last dance's tune is the only one: the dance still goes on, to that tune.
TEST_F(Dance, ABallWithOneTuneDancesAgainAfterThatTune) {
    // Stored before the command is made, so the only tune on the ball is also the one played last.
    // A choice that merely left out the previous tune would have nothing to pick.
    saving->GetPackage<std::string>(DiscoBall::PREVIOUS_CLIP_NAME, "")->SetItem("one");
    auto oneTune = scene->CreateSubContainer();
    oneTune->Bind<Engine::Template>().WithId(DanceCommand::DiscoBallId).FromValue(DiscoBallTemplate({"one"}));
    auto action = oneTune->Instantiate<DanceCommand>()->Action();
    loop.RunFrames(2);
    ExpectDancing();
    auto music = Ball()->GetComponent<Engine::AudioSource>();
    ASSERT_TRUE(music->Clip());
    EXPECT_EQ(music->Clip()->Name(), "one");
    EXPECT_TRUE(music->IsPlaying());

    ui.Tap(DanceScreen()->StopButton());
    loop.RunFrame();
    EXPECT_EQ(FailureOf(action), "no failure");
    ExpectRestored();
}

// The dance hides the header bar while it is up and gives the bar back to what was there before.
TEST_F(Dance, HidesTheHeaderWhileItIsUpAndLeavesNoSetupBehind) {
    // A setup that shows the bar comes first. Without a visible start, finding the bar hidden
    // later would prove nothing about the dance.
    auto before = std::make_shared<UI::Shell::HeaderSetup>(true, true, nullptr, 0.2f, nullptr, nullptr);
    header->AddVisualSetup(before);
    loop.RunFor(0.3);
    ASSERT_TRUE(header->Container()->GameObject().ActiveSelf());

    auto action = StartDance();
    loop.RunFor(0.3);
    EXPECT_FALSE(header->Container()->GameObject().ActiveSelf());
    ui.Tap(DanceScreen()->StopButton());
    loop.RunFor(0.3);
    EXPECT_EQ(FailureOf(action), "no failure");
    // The earlier setup was never added again, so the bar can be back only because the dance's own
    // setup was removed.
    EXPECT_TRUE(header->Container()->GameObject().ActiveSelf()) << "the dance's setup is gone with it";
    ExpectRestored();
}

TEST_F(Dance, TheDanceScreenGoingWithoutTheButtonEndsIt) {
    auto action = StartDance();
    // Replaces the whole stack, so the dance screen goes without its button being tapped. The
    // action must notice that and not wait out the thirty seconds.
    sceneNavigator->ResetTo<CoveringScreen>();
    loop.RunFrame();

    EXPECT_EQ(FailureOf(action), "no failure");
    EXPECT_TRUE(IsTop<CoveringScreen>(*sceneNavigator));
    EXPECT_EQ(sceneNavigator->StackSize(), 1);
    ExpectRestored();
}

}  // namespace
}  // namespace CommandTest
