/*
 * Composes a real chat screen around scripted services and lets tests steer it by answering its
 * requests. A test sets up the fakes it cares about, calls Open once, acts on the screen and then
 * runs the loop so that the resulting work can happen. Open builds the navigators, the header and
 * the bindings before it pushes the screen, and the header, scene and screen members are empty
 * until then. The fakes are shared with the container, so what the screen does to them can be read
 * straight from the fixture. Each request stays pending until the test completes it.
 */
#pragma once
// The chat screen as the pet's scene opens it: its drawn template on "MainSceneScreensNavigator"
// over the shell's navigators and header bar, with the chat service, the pet, its voice and the
// token economy scripted. Tests drive it on the virtual clock.
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/ads/ads_signals.h"
#include "answer_bubble_world.h"
#include "assistant/assistant_response_received.h"
#include "assistant_screen/chat/main_assistant_screen.h"
#include "assistant_screen/chat/main_assistant_screen_template.h"
#include "engine/objects/instantiate.h"
#include "engine/ui/canvas_group.h"
#include "offers/offers_test_world.h"
#include "pet/camera/i_camera_by_keypoints_adjuster.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"
#include "ui/shell/age_check/age_check_templates.h"
#include "ui/shell/header/header.h"
#include "ui/shell/header/header_installer.h"
#include "ui/shell/shell_templates.h"

namespace ChatScreenTest {

using namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen;
using namespace Zorbin::Navigation;
using Game::CameraKeypoints::MainSceneCameraKeypointType;

// Counts framings instead of moving a camera, and returns no tween, so there is no animation to
// wait for. Comparing pushes with pops shows whether the screen gave back each framing it took.
class CountingCamera final
    : public Game::CameraKeypoints::ICameraByKeypointsAdjuster<MainSceneCameraKeypointType> {
  public:
    Tween::TweenPtr PushKeypoint(MainSceneCameraKeypointType) override {
        ++pushes;
        return nullptr;
    }
    Tween::TweenPtr PopKeypoint() override {
        ++pops;
        return nullptr;
    }
    int pushes = 0, pops = 0;
};

// Satisfies the binding that the error part's reporting needs, without reading device ids or
// opening links.
class NoReports final : public IAssistantReportPlatform {
  public:
    std::string PlatformName() override { return "Android"; }
    std::string AdvertisingId() override { return {}; }
    std::string InstallId() override { return {}; }
    void OpenLink(const std::string&) override {}
};

class ChatScreenWorld : public OffersTest::OffersWorld {
  protected:
    ChatScreenWorld() {
        // A plain pointer to the shared recogniser, which the fixture does not own. The scripted
        // plugin reaches the screen through it when a test sends recognition events.
        assistant->speechToText = &Services::TextSpeech::SpeechToText::Instance();
        // Gives the service an earlier answer, so the chat opens as a continued conversation. A
        // test that wants another start must change this before Open.
        assistant->lastResponse = Services::TextSpeech::Response{};
        assistant->lastResponse->Content = "Hello again!";
    }

    // The project with the header bar and the chat screen's neighbours, then the chat screen
    // pushed as the scene's first screen.
    void Open() {
        // The alert and both navigators are registered before Compose, which builds the project
        // from them.
        moreAlerts.push_back(UI::Shell::Templates::AgeCheckAlert());
        AddNavigator<StackNavigatorInstaller>(
            UI::NavigatorsIds::RootOffers,
            {UI::Navigation::Screens::TokensOffer::Templates::TokensOfferScreen()});
        // The cover screen is a template here so that tests can push it over the chat or replace
        // the chat with it, and so make the chat inactive or remove it.
        AddNavigator<StackNavigatorInstaller>(UI::NavigatorsIds::MainSceneScreens,
                                              {Templates::MainAssistantScreenTemplate(),
                                               MakeScreenTemplate<ShellTest::CoverScreen>("Screens/Cover")});
        Compose(
            [this](Di::Context& context) {
                // The header is made first because its own installer, a component on the same
                // object, has to join the context along with the other bindings.
                auto object = Engine::Instantiate(UI::Shell::Templates::Header(), canvas->Transform());
                header = object->GetComponent<UI::Shell::Header>();
                context.AddInstaller(object->GetComponent<UI::Shell::HeaderInstaller>().Lock());
                context.AddBindings([this](Di::Container& c) {
                    // Binds the fixture's own instances, so a test and the screen hold the same
                    // objects: a change to the assistant or a count read from the camera needs no
                    // lookup.
                    c.Bind<Services::RemoteConfig::IRemoteConfigService>().FromInstance(remote);
                    c.Bind<Game::Services::AdsMonetization::IAdsMonetizationService>().FromInstance(ads);
                    c.Bind<Services::Tokens::ITokensService>().FromInstance(tokens);
                    c.Bind<Services::Analytics::IAnalyticsService>().FromInstance(analytics);
                    c.Bind<Services::TextSpeech::IAssistantService>().FromInstance(assistant);
                    c.Bind<Game::Mooble::View::Reactions::IReactionsView>().FromInstance(reactions);
                    c.Bind<AssistantMoobleResponseComponent::ITextToSpeechPlayerWrapper>().FromInstance(
                        voice);
                    c.Bind<Game::Services::LevelsRewards::ILevelsRewardsService>().FromInstance(rewards);
                    c.Bind<Game::CameraKeypoints::ICameraByKeypointsAdjuster<MainSceneCameraKeypointType>>()
                        .FromInstance(camera);
                    c.Bind<IAssistantReportPlatform>().FromInstance(std::make_shared<NoReports>());
                    c.Bind<Services::Assistant::Command::AssistantCommandFactory>().AsSingle();
                });
                context.AddLateBindings([](Di::Container& c) {
                    // Declared with optional subscribers, so that firing one of these signals is
                    // no error when nobody listens.
                    c.DeclareSignal<Services::TextSpeech::AssistantResponseReceived>().OptionalSubscriber();
                    c.DeclareSignal<Services::Ads::Signals::InterstitialShownSignal>().OptionalSubscriber();
                    c.DeclareSignal<Services::Ads::Signals::RewardedShownSignal>().OptionalSubscriber();
                });
                context.AddInstaller<UI::Shell::AgeCheck::AgeCheckInstaller>();
                context.AddInstaller<UI::Navigation::Screens::TokensOffer::TokensOfferInstaller>();
            },
            [this] {
                // The header was instantiated directly and not through the container, so its
                // components get their dependencies here, once the container exists. Passing true
                // includes children that are switched off, which would otherwise stay without
                // theirs when shown later.
                auto inject = Di::InjectFrom(app.ContainerPtr());
                for (auto& component : header->GameObject().GetComponentsInChildren<Engine::Component>(true))
                    inject(*component);
            });
        // The navigator can be resolved only after Compose has built the container; the id picks
        // it out from the offers navigator, which has the same type.
        scene = app.Container().ResolveId<StackNavigator>(UI::NavigatorsIds::MainSceneScreens);
        screen = scene->Push<MainAssistantScreen>();
        // Gives the screen half a second of virtual time to finish opening, so tests start from a
        // settled chat.
        loop.RunFor(0.5);
    }

    bool BottomInteractable() const {
        // Reads the first canvas group found under the screen, inactive ones included. Another
        // group placed ahead of it in the template would change what this reports.
        return screen->GameObject().GetComponentInChildren<Engine::UI::CanvasGroup>(true)->Interactable();
    }
    bool HeaderShown() const { return header->Container()->GameObject().ActiveSelf(); }
    // The pet's answer, voiced and revealed.
    void Answer(std::size_t request, std::string content) {
        Services::TextSpeech::Response response;
        response.Content = std::move(content);
        // Requests are numbered from 0 in the order they were made, and at() throws if that
        // request was never sent. The time run afterwards covers the voice and the reveal, and
        // also lets a waiting text go out.
        assistant->pending.at(request)->TrySetResult(std::move(response));
        loop.RunFor(1.5);
    }
    // Counts events from the whole life of the fixture, so a test compares totals: 1 after the
    // first request, 2 after the second.
    int RequestEvents() const {
        int count = 0;
        for (const auto& event : analytics->events)
            if (event.category == "assist" && event.action == "request") ++count;
        return count;
    }

    // Declared before the bridge scope below, which takes its path. Members are destroyed in
    // reverse order, so the folder outlasts the scope.
    StorageTesting::TempDir cache;
    std::shared_ptr<Speech::Testing::ScriptedSpeechPlugin> plugin =
        std::make_shared<Speech::Testing::ScriptedSpeechPlugin>();
    // Installs the scripted plugin for as long as the fixture lives. It must stay below the plugin
    // and the cache folder, because its initialiser uses both.
    Speech::SpeechPluginBridge::Scope installed{plugin, cache.Path()};
    std::shared_ptr<ChatTest::FakeAssistantService> assistant =
        std::make_shared<ChatTest::FakeAssistantService>();
    std::shared_ptr<ChatTest::RecordingPetReactions> reactions =
        std::make_shared<ChatTest::RecordingPetReactions>();
    std::shared_ptr<ChatTest::ScriptedVoice> voice = std::make_shared<ChatTest::ScriptedVoice>();
    std::shared_ptr<Game::Services::LevelsRewards::Testing::QueuedRewards> rewards =
        std::make_shared<Game::Services::LevelsRewards::Testing::QueuedRewards>();
    std::shared_ptr<CountingCamera> camera = std::make_shared<CountingCamera>();
    Engine::Ref<UI::Shell::Header> header;
    std::shared_ptr<StackNavigator> scene;
    Engine::Ref<MainAssistantScreen> screen;
};

}  // namespace ChatScreenTest
