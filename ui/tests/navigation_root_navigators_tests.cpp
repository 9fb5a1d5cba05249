// The app's root navigators composed in a project context by their installers, and a scene's own
// navigator bound in its scene container, driven through a whole session and a restart.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "di/context.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/services/scenes/scenes_service_installer.h"
#include "navigation_test_support.h"
#include "ui/navigation/navigator_extensions.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/navigation/scene_screen.h"

namespace NavigationTest {
namespace {

using ::testing::ElementsAre;
using UI::NavigatorsIds;

// Composes six root navigators in a project context and one more inside the container of a scene,
// then plays a session across them. Installers are configured first and kept in the fixture, so
// composing again after a disposal yields new navigators from the same settings. Loading "Main"
// runs the catalogue's builder, which adds the scene's own installer, and its navigator can be
// resolved once that scene exists. Screens get their callbacks and texts through decorators and
// close themselves through their navigator.
class MoobleScreen final : public Utils::Screens::SceneScreen {
  protected:
    std::string SceneName() const override { return "Main"; }
};

class SettingsScreen final : public StackScreen {
  public:
    // The base class takes its own injection first. The close callback is optional: without a
    // binding it stays an empty Action, which Close checks before calling.
    void Inject(Di::Container& container) override {
        StackScreen::Inject(container);
        _onClose = container.ValueOr<Action>("OnClose", {});
    }
    // The callback runs while the screen is still on the stack. Pop takes no instance, so this
    // screen must be on top for the call to close it.
    void Close() {
        if (_onClose) _onClose();
        Navigator()->Pop();
    }

  private:
    Action _onClose;
};

class ChatScreen final : public StackScreen {};
class TokensOfferScreen final : public StackScreen {};
class LoaderAlert final : public QueueScreen {};

class ConfirmModal final : public QueueScreen {
  public:
    // The closure owns its copy of the text, so the decorator does not depend on the caller's
    // string staying alive.
    static ContextDecorator BindParams(std::string text) {
        return [text = std::move(text)](Di::Container& c) {
            c.Bind<std::string>().WithId("ConfirmModal/Text").FromValue(text);
        };
    }
    void Inject(Di::Container& container) override {
        QueueScreen::Inject(container);
        Text = container.ValueOr<std::string>("ConfirmModal/Text", "");
    }
    // Closes this modal, whichever modal is showing.
    void Close() { Navigator()->Dequeue(Engine::Ref<QueueScreen>(this)); }

    std::string Text;
};

// A flow that takes its navigators by identifier.
class StartupFlow {
  public:
    using Inject = Di::Args<Di::Id<StackNavigator, NavigatorsIds::RootScreens>,
                            Di::Id<QueueNavigator, NavigatorsIds::AlertsNavigator>>;
    // The parameters follow the order of the Inject list: the root stack first, then the alerts
    // queue.
    StartupFlow(std::shared_ptr<StackNavigator> screens, std::shared_ptr<QueueNavigator> alerts)
        : Screens(std::move(screens)), Alerts(std::move(alerts)) {}

    std::shared_ptr<StackNavigator> Screens;
    std::shared_ptr<QueueNavigator> Alerts;
};

// Each test starts with the project already composed. Navigators are looked up by identifier
// through the current context, so a lookup made after a second composition finds the new ones.
class RootNavigators : public World {
  protected:
    RootNavigators() {
        // The builder runs for every load of the scene, so each load gets its own canvas,
        // installer and navigator.
        catalog.Add("Main", [](Engine::Scene& scene) {
            auto canvasObject = Engine::GameObject::Create("Main canvas");
            canvasObject->AddComponent<Engine::RectTransform>();
            canvasObject->AddComponent<Engine::UI::Canvas>();
            auto root = Engine::GameObject::CreateRect("MainSceneScreens", canvasObject->Transform());
            auto installer = root->AddComponent<StackNavigatorInstaller>();
            installer->SetNavigatorId(NavigatorsIds::MainSceneScreens);
            installer->Settings().ScreensPrefabs = {Template<ChatScreen>()};
            // Adding the installer to the scene's context puts the binding in the scene's
            // container, which is why the project container does not know this identifier.
            Di::SceneContext::Of(scene).AddInstaller(installer.Lock());
        });
        AddStack(NavigatorsIds::RootScreens, {Template<MoobleScreen>(), Template<SettingsScreen>()});
        AddStack(NavigatorsIds::RootStackModals, {Template<StackA>()});
        AddStack(NavigatorsIds::RootOffers, {Template<TokensOfferScreen>()});
        AddStack(NavigatorsIds::OverlayScreens, {Template<StackB>()});
        AddQueue(NavigatorsIds::RootModals, {Template<ConfirmModal>()});
        // ConfirmModal is a template of both queues. A modal closes through its own navigator, so
        // the same type works in either.
        AddQueue(NavigatorsIds::AlertsNavigator, {Template<LoaderAlert>(true), Template<ConfirmModal>()});
        // Must come after the calls above, since composing walks the list of installers they fill.
        Compose();
    }

    // Creates a root object for the navigator and sets the identifier and templates on its
    // installer before any context uses it.
    void AddStack(const char* id, std::vector<ScreenTemplate> templates) {
        auto installer = MakeRoot(id)->GameObject().AddComponent<StackNavigatorInstaller>();
        installer->SetNavigatorId(id);
        installer->Settings().ScreensPrefabs = std::move(templates);
        installers.push_back(installer.Lock());
    }
    void AddQueue(const char* id, std::vector<ScreenTemplate> templates) {
        auto installer = MakeRoot(id)->GameObject().AddComponent<QueueNavigatorInstaller>();
        installer->SetNavigatorId(id);
        installer->Settings().ScreensPrefabs = std::move(templates);
        installers.push_back(installer.Lock());
    }
    // Builds a new context on each call but reuses the installers and the recorder, so a restart
    // differs only in what the context creates.
    void Compose() {
        app = std::make_unique<Di::Context>("Project");
        app->AddInstaller<Services::Scenes::ScenesServiceInstaller>();
        app->AddBindings([this](Di::Container& c) { c.Bind<Recorder>().FromInstance(recorder); });
        for (auto& installer : installers) app->AddInstaller(installer);
        app->Compose();
    }
    template <class TNavigator>
    std::shared_ptr<TNavigator> Navigator(const char* id) {
        return app->Container().ResolveId<TNavigator>(id);
    }
    // Returns null while "Main" is not loaded, so callers use it from the load callback or later.
    std::shared_ptr<StackNavigator> SceneNavigator() {
        auto* scene = Engine::SceneManager::GetSceneByName("Main");
        if (!scene) return nullptr;
        return Di::SceneContext::Find(*scene)->ContainerPtr()->ResolveId<StackNavigator>(
            NavigatorsIds::MainSceneScreens);
    }

    Engine::SceneCatalog catalog;
    std::vector<std::shared_ptr<Di::Installer>> installers;
    // Declared last and therefore destroyed first, while the installers and the scene catalogue
    // still exist.
    std::unique_ptr<Di::Context> app;
};

TEST_F(RootNavigators, EachIdentifierNamesItsOwnNavigatorBelowTheProjectContainer) {
    auto flow = app->Container().Instantiate<StartupFlow>();
    EXPECT_EQ(flow->Screens, Navigator<StackNavigator>(NavigatorsIds::RootScreens));
    EXPECT_EQ(flow->Alerts, Navigator<QueueNavigator>(NavigatorsIds::AlertsNavigator));
    EXPECT_NE(Navigator<QueueNavigator>(NavigatorsIds::RootModals), flow->Alerts);
    // Each navigator has a container of its own, one level below the project's, so project
    // bindings are visible to its screens.
    for (const char* id : {NavigatorsIds::RootScreens, NavigatorsIds::RootStackModals,
                           NavigatorsIds::RootOffers, NavigatorsIds::OverlayScreens}) {
        auto navigator = Navigator<StackNavigator>(id);
        EXPECT_EQ(navigator->Container()->Parent(), &app->Container()) << id;
    }
    EXPECT_FALSE(app->Container().HasBinding<StackNavigator>(NavigatorsIds::MainSceneScreens))
        << "the scene's navigator lives in the scene's container";
}

TEST_F(RootNavigators, ASessionFromStartUpToTheChatAndBack) {
    auto screens = Navigator<StackNavigator>(NavigatorsIds::RootScreens);
    auto alerts = Navigator<QueueNavigator>(NavigatorsIds::AlertsNavigator);
    auto modals = Navigator<QueueNavigator>(NavigatorsIds::RootModals);

    // Start-up: the loader shows while the pet's scene loads, whose first screen is the chat.
    auto loader = alerts->Enqueue<LoaderAlert>();
    auto networkAlert = alerts->Enqueue<ConfirmModal>(ConfirmModal::BindParams("No internet"));
    std::vector<std::string> steps;
    // The callback pushes the chat because the scene's navigator does not exist before the load.
    // It captures the list of steps by reference, so the list must outlive the load.
    screens->ResetTo<MoobleScreen>(Utils::Screens::SceneScreen::GetContextDecorator([this, &steps] {
        steps.push_back("Main loaded");
        SceneNavigator()->Push<ChatScreen>();
    }));
    // The load finishes in a later frame, so the loop is run until the callback has left its step.
    loop.RunUntil([&] { return !steps.empty(); }, 20);
    // A fatal check, because the rest of the session relies on the chat being in place.
    ASSERT_TRUE(SceneNavigator()->Current().As<ChatScreen>());
    EXPECT_TRUE(alerts->Dequeue(loader));
    EXPECT_EQ(alerts->Current().Identity(), networkAlert.Identity()) << "the loader's removal left the alert";
    // The modal removes itself by instance; being the last one, it leaves the queue empty.
    networkAlert.As<ConfirmModal>()->Close();
    EXPECT_EQ(alerts->QueueSize(), 0);

    // Settings over the pet's screen, closed from its own button.
    auto settings = screens->Push<SettingsScreen>([&steps](Di::Container& c) {
        c.Bind<Action>().WithId("OnClose").FromValue([&steps] { steps.push_back("settings closed"); });
    });
    settings.As<SettingsScreen>()->Close();
    // The extra frames give a mistaken second load time to show up: it would add another "Main
    // loaded" to the steps.
    loop.RunFrames(3);
    EXPECT_THAT(steps, ElementsAre("Main loaded", "settings closed")) << "the scene was still loaded";
    EXPECT_TRUE(screens->Current().As<MoobleScreen>());

    // Two modals one after another, each closing itself.
    auto first = modals->Enqueue<ConfirmModal>(ConfirmModal::BindParams("Rate us?"));
    auto second = modals->Enqueue<ConfirmModal>(ConfirmModal::BindParams("Allow the microphone?"));
    // Created while two modals are queued. Closing the first leaves one, so the wait is still
    // open; closing the second completes it without running a frame.
    auto modalsGone = Utils::NavigatorExtensions::AwaitEmpty(modals);
    first.As<ConfirmModal>()->Close();
    ASSERT_EQ(modals->Current().Identity(), second.Identity());
    EXPECT_EQ(second.As<ConfirmModal>()->Text, "Allow the microphone?");
    EXPECT_FALSE(modalsGone.IsCompleted());
    second.As<ConfirmModal>()->Close();
    EXPECT_TRUE(modalsGone.IsCompleted());

    // The offers stack is independent of the root one.
    auto offers = Navigator<StackNavigator>(NavigatorsIds::RootOffers);
    offers->Push<TokensOfferScreen>();
    // The root stack still holds just the scene screen while the offer is up on its own stack.
    EXPECT_EQ(screens->StackSize(), 1);
    offers->Pop();
    loop.RunFrame();
}

TEST_F(RootNavigators, ARestartComposesFreshNavigators) {
    auto before = Navigator<StackNavigator>(NavigatorsIds::RootScreens);
    before->Push<SettingsScreen>();
    // One screen is on the stack, so the wait starts out unfinished.
    auto pending = Utils::NavigatorExtensions::AwaitEmpty(before);
    // Lets go of the test's own reference first, so that it does not keep the old navigator alive
    // through the disposal.
    before.reset();
    app->Dispose();
    loop.RunFrame();

    Compose();
    auto after = Navigator<StackNavigator>(NavigatorsIds::RootScreens);
    EXPECT_EQ(after->StackSize(), 0);
    // Pushing and popping empties the new stack, which would complete the old wait if the two
    // navigators shared any state.
    after->Push<SettingsScreen>();
    after->Pop();
    EXPECT_FALSE(pending.IsCompleted()) << "a wait on the old navigator stays pending";
}

}  // namespace
}  // namespace NavigationTest
