#pragma once
// The greeting onboarding in the chat screen's container: the answer bubble's world with the role
// buttons, the body container, the chat header and the parental check, the greeting component and
// the stage controller, and scripted stand-ins for the onboarding service, the relay's greeting
// lines, the banner and the ambience.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../chat/answer_bubble_world.h"
#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "assistant_screen/chat/assistant_header_component.h"
#include "assistant_screen/chat/assistant_on_boarding_component.h"
#include "assistant_screen/greeting/on_boarding_environment_controller.h"
#include "assistant_screen/testing/scripted_on_boarding.h"
#include "async/completion_source.h"
#include "pet/ambient/i_ambient_sound_controller.h"
#include "ui/shell/age_check/age_check_alert.h"
#include "ui/testing/answer_age_gate.h"

namespace ChatTest {

using Configs::GreetOnBoardingStep;
using Services::TextSpeech::OnBoardingResponse;
using Services::TextSpeech::OnBoardingResponsePtr;
using Placement = Services::UserOnBoarding::OnBoardingPlacement;

// The onboarding service of a fresh install with the greeting placement; the questionnaire waits
// for `questionnaire` unless told to finish at once.
class ScriptedGreetingOnBoarding final : public Services::UserOnBoarding::Testing::ScriptedOnBoarding {
  public:
    // Counted before the task is chosen, so a questionnaire that is still waiting is included.
    int questionnaires = 0;
    // Empty means that a questionnaire finishes at once. Emplace it before the onboarding starts,
    // because the handler looks at it at the moment of the call; completing the source then ends
    // the questionnaire.
    std::optional<Async::CompletionSource<>> questionnaire;

    ScriptedGreetingOnBoarding() {
        placement = Placement::OnGreet;
        childName = "Ada";
        parentWishes = "more songs about the sea";
        childAge = 5;
        topics = {"Dinosaurs"};
        // The handler captures this object's address, so the object must stay in place for as long
        // as the handler can be called; GreetingServices keeps it behind a shared pointer.
        onStartOnboarding = [this] {
            ++questionnaires;
            return questionnaire ? questionnaire->Task() : Async::CompletedTask();
        };
    }
};

// Counts hides and shows apart, so a test can tell one hide from a hide, a show and another hide.
// Interstitials are refused at once, which keeps waiting code from stalling.
class CountingBanner final : public Game::Services::AdsMonetization::IAdsMonetizationService {
  public:
    int hides = 0, shows = 0;
    void Bootstrap() override {}
    Async::Task<bool> TryShowInterstitial(std::string, bool) override { return Async::FromResult(false); }
    void HideBanner() override { ++hides; }
    void ShowBanner() override { ++shows; }
};

// Pausing and disabling return finished tasks, so code that awaits the ambience goes straight on.
class QuietAmbience final : public Game::Sounds::Ambient::IAmbientSoundController {
  public:
    void PlayAmbient(float) override {}
    Async::Task<> PauseAmbient(float) override { return Async::CompletedTask(); }
    Async::Task<> DisableAmbient(float) override { return Async::CompletedTask(); }
};

// What the world binds before the components are made, so that the answer bubble's world can
// install them into its container.
struct GreetingServices {
    std::shared_ptr<ScriptedGreetingOnBoarding> onBoarding = std::make_shared<ScriptedGreetingOnBoarding>();
    std::shared_ptr<CountingBanner> ads = std::make_shared<CountingBanner>();
    std::shared_ptr<QuietAmbience> ambience = std::make_shared<QuietAmbience>();
    std::shared_ptr<Services::UserOnBoarding::OnBoardingResponseConfigsSet> configs =
        std::make_shared<Services::UserOnBoarding::OnBoardingResponseConfigsSet>();
    // The relay's lines of the four steps; a step left pending here waits for the test.
    std::map<GreetOnBoardingStep, Async::CompletionSource<OnBoardingResponsePtr>> lines;
    // Counts requests, not lines: one request for all four steps adds one.
    int bulkRequests = 0;
    // Binds the greeting's template objects under `root`, its services and components into the
    // chat's container, and scripts the relay's lines and the remote settings.
    void Install(Di::Container& c, Engine::Transform& root,
                 const std::map<std::string, std::string>& remoteValues) {
        using Ids = UI::Navigation::Scenes::Main::Screens::AssistantScreen::AssistantScreenComponentsIds;
        using UiTest::UiWorld;
        // Rectangles are x, y, width, height within the parent. In the 800 wide button row the
        // parent button covers 0 to 380 and the child button 420 to 800, which leaves a gap of 40,
        // so a tap at the middle of one cannot land on the other.
        body = UiWorld::MakeRect("Body", root, {0, 0, 1000, 880});
        roleButtons = UiWorld::MakeRect("RoleButtons", root, {100, 300, 800, 200});
        parentButton = UiWorld::MakeButton("Parent", roleButtons, {0, 0, 380, 200});
        childButton = UiWorld::MakeButton("Child", roleButtons, {420, 0, 380, 200});
        // The row starts hidden, so a test that finds it active knows that the greeting has shown
        // it. Both buttons are its children and appear and vanish with it.
        roleButtons->GameObject().SetActive(false);
        ChatServices::BindObject<Engine::RectTransform>(c, Ids::BODY_CONTAINER, body);
        ChatServices::BindObject<Engine::UI::Button>(c, Ids::PARENT_BUTTON, parentButton);
        ChatServices::BindObject<Engine::UI::Button>(c, Ids::CHILD_BUTTON, childButton);
        // This id is bound to the row's game object rather than its rectangle, so switching that
        // one object switches both buttons.
        c.Bind<Engine::GameObject>()
            .WithId(Ids::ON_BOARDING_BUTTONS_CONTAINER)
            .FromInstance(Engine::Ref<Engine::GameObject>(roleButtons->GameObject()).Lock());

        // The template's answer bubble rests at anchored height 0, which the greeting moves it
        // from and back to.
        auto answer = c.ResolveId<Engine::RectTransform>(Ids::MOOBLE_RESPONSE_CONTAINER);
        // Moves the height out of the position and into the anchors. In a parent 1000 units high,
        // a bubble anchored at the bottom with height 250 gets an anchor of 0.25 and an offset of
        // 0, and stays where it was. The height has to be read first, because the last step
        // overwrites it.
        const float restingHeight = answer->AnchoredPosition().y;
        answer->SetAnchorMin({0, restingHeight / 1000});
        answer->SetAnchorMax({0, restingHeight / 1000});
        answer->SetAnchoredPosition({answer->AnchoredPosition().x, 0});

        // The container must already hold the scripted configuration here, since the cast result
        // is used directly.
        auto remote = std::dynamic_pointer_cast<Services::RemoteConfig::Testing::ScriptedRemoteConfig>(
            c.Resolve<Services::RemoteConfig::IRemoteConfigService>());
        remote->values["ageCheckPlacements"] = Services::RemoteConfig::ParameterVariant("[0,1]");
        remote->values["showAgeCheckScreenCloseButton"] = Services::RemoteConfig::ParameterVariant("true");
        remote->values["targetBubbleTapsCount"] = Services::RemoteConfig::ParameterVariant("5");
        // Applied after the defaults above, so a test's value for the same key wins: passing 3 for
        // targetBubbleTapsCount replaces the 5. This comes before the component installers, so the
        // values are in place for whatever they create.
        for (const auto& [key, value] : remoteValues)
            remote->values[key] = Services::RemoteConfig::ParameterVariant(value);

        // Indexing the map inserts a pending source, so all four steps have one before the first
        // request.
        for (auto step : {GreetOnBoardingStep::Greet, GreetOnBoardingStep::Explanation,
                          GreetOnBoardingStep::ForParent, GreetOnBoardingStep::ForChild})
            lines[step];
        // As with the remote configuration, the scripted assistant must be bound before Install
        // runs.
        auto assistant = std::dynamic_pointer_cast<FakeAssistantService>(
            c.Resolve<Services::TextSpeech::IAssistantService>());
        // Hands out one task for each requested step without completing any. The world's Answer
        // completes them later, in the order the test chooses, so a test can hold back a single
        // line and watch the greeting wait for it.
        assistant->onBoardingResponses = [this](const std::map<GreetOnBoardingStep, bool>& steps) {
            ++bulkRequests;
            FakeAssistantService::ResponseTasks tasks;
            // The step alone matters here; the flag stored beside it is ignored.
            for (const auto& entry : steps) {
                auto& line = lines[entry.first];
                // A line that was already answered gets a new pending source, so a repeated
                // request waits for a new answer instead of receiving the old text. A line still
                // pending keeps its source, and one answer then serves both requests.
                if (line.Task().IsCompleted()) line = {};
                tasks.emplace(entry.first, line.Task());
            }
            return tasks;
        };

        // Bound by interface, while the members keep the concrete types. The components therefore
        // use the same objects whose counters and sources the test reads.
        c.BindInstance<Services::UserOnBoarding::IUserOnBoardingService>(onBoarding);
        c.BindInstance<Game::Services::AdsMonetization::IAdsMonetizationService>(ads);
        c.BindInstance<Game::Sounds::Ambient::IAmbientSoundController>(ambience);
        c.BindInstance<Services::UserOnBoarding::OnBoardingResponseConfigsSet>(configs);
        c.Install<
            UI::Navigation::Scenes::Main::Screens::AssistantScreen::AssistantHeaderComponentInstaller>();
        c.Install<
            UI::Navigation::Scenes::Main::Screens::AssistantScreen::OnBoardingAppearanceComponentInstaller>();
        c.Install<
            UI::Navigation::Scenes::Main::Screens::AssistantScreen::AssistantOnBoardingComponentInstaller>();
    }
    // The greeting's own template objects.
    Engine::Ref<Engine::RectTransform> body, roleButtons;
    Engine::Ref<Engine::UI::Button> parentButton, childButton;
};

// The order of the bases matters. GreetingServices comes first, so its members exist when the
// constructor of AnswerBubbleWorld calls Install, and they are destroyed after that world has
// gone. Swapping the two would let Install use members that are not yet constructed.
class GreetingWorld : protected GreetingServices, public AnswerBubbleWorld {
  protected:
    using Component = AssistantOnBoardingComponent;
    using Controller = OnBoardingEnvironmentController;

    // `bindMore` adds to the chat's container what a test's scene holds.
    explicit GreetingWorld(std::map<std::string, std::string> remoteValues = {},
                           std::function<void(Di::Container&)> bindMore = {})
        : AnswerBubbleWorld([services = static_cast<GreetingServices*>(this), remoteValues, bindMore](
                                Di::Container& c, Engine::Transform& root) {
              // The test's own bindings go in ahead of the greeting's, and an empty function is
              // skipped.
              if (bindMore) bindMore(c);
              services->Install(c, root, remoteValues);
          }) {
        // Resolved in the body because the base constructor has filled the container by then.
        greeting = container->Resolve<Component>();
        controller = container->Resolve<Controller>();
    }

    // Builds a reply in which the step, the text and the suggestions vary; the remaining texts
    // stay empty and no command is attached.
    static OnBoardingResponsePtr Line(GreetOnBoardingStep step, std::string text,
                                      std::vector<Services::TextSpeech::Suggestion> suggestions = {}) {
        return std::make_shared<OnBoardingResponse>(step, std::move(text), std::move(suggestions), "", "",
                                                    ::AssistantCommand::None);
    }
    void Answer(GreetOnBoardingStep step, std::string text,
                std::vector<Services::TextSpeech::Suggestion> s = {}) {
        // Call this after the greeting has requested its lines. The handler in Install replaces a
        // completed source, so an earlier answer would be lost and the step would go on waiting.
        lines[step].TrySetResult(Line(step, std::move(text), std::move(s)));
    }
    // Answers both roles' lines, so the same call serves whichever button is tapped later. The
    // child's line is the one that carries a suggestion.
    void AnswerAll() {
        Answer(GreetOnBoardingStep::Greet, "Hi! I am Mooble!");
        Answer(GreetOnBoardingStep::Explanation, "Who is holding the phone?");
        Answer(GreetOnBoardingStep::ForParent, "Hello, grown-up!");
        Answer(GreetOnBoardingStep::ForChild, "Let's play!", {{"🎵", "Sing a song", std::nullopt}});
    }

    // Starts the greeting as the chat screen does on becoming active.
    bool Start() {
        // Returns whether the component took the start. The callback does nothing but count, so a
        // test can check both that it ran and how often.
        return greeting->TryToStartGreetOnBoarding([this] { ++greetingsAfter; });
    }
    // Past the greeting and the explanation up to the two buttons.
    void RunToButtons() { loop.RunFor(8); }

    // Gives an empty reference when no alert is up or the current one is of another type, which
    // lets tests check that the gate is absent.
    Engine::Ref<UI::Shell::AgeCheck::AgeCheckAlert> Gate() const {
        auto alerts =
            container->ResolveId<Zorbin::Navigation::QueueNavigator>(UI::NavigatorsIds::AlertsNavigator);
        return alerts->Current().As<UI::Shell::AgeCheck::AgeCheckAlert>();
    }
    void PassGate() {
        // A failed assertion leaves this helper but not the calling test, which goes on to its
        // next statement.
        ASSERT_TRUE(Gate()) << "the age gate shows";
        UI::Testing::TapTheAnswer(ui, *Gate());
        loop.RunFor(1);
    }
    void FailGate() {
        ASSERT_TRUE(Gate()) << "the age gate shows";
        // Leaves by the close button without giving an answer, then gives the alert time to go.
        ui.Tap(Gate()->GetParts().closeButton);
        loop.RunFor(1);
    }
    // A new child turn joining the conversation.
    void ChildSpeaks(const std::string& text) {
        // The turn is appended straight to the conversation's context, without a request to the
        // assistant. The two frames afterwards let code that watches the context notice it.
        Services::TextSpeech::ApiContextEntry entry;
        entry.role = "user";
        entry.content = text;
        assistant->body.context.push_back(std::move(entry));
        loop.RunFrames(2);
    }
    // Counts the greeting events with this action and stage. The presence check comes before the
    // lookup, so events without a stage name are passed over.
    int Stages(const std::string& action, const std::string& stage) const {
        int count = 0;
        for (const auto& event : analytics->events)
            if (event.category == "greetings_step" && event.action == action &&
                event.parameters.count("stage_name") && event.parameters.at("stage_name") == stage)
                ++count;
        return count;
    }
    // Gives the option of the first completed event for the stage, so a later completion does not
    // change the answer. Completed events are expected to carry a stage name, and the matching one
    // a selected option; "none" means that the stage was not completed.
    std::string Option(const std::string& stage) const {
        for (const auto& event : analytics->events)
            if (event.category == "greetings_step" && event.action == "completed" &&
                event.parameters.at("stage_name") == stage)
                return event.parameters.at("selected_option");
        return "none";
    }

    // Members of the derived class, so these references are dropped before the base world takes
    // its container down.
    std::shared_ptr<Component> greeting;
    std::shared_ptr<Controller> controller;
    int greetingsAfter = 0;
};

}  // namespace ChatTest
