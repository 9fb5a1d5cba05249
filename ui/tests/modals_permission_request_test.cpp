// The permission request modal on the root modals queue: its events, when it closes, and the
// result its caller awaits.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "di/signal_bus.h"
#include "engine/ui/text.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "modals_fakes.h"
#include "modals_test_world.h"
#include "ui/modals/permission_request_modal.h"

namespace ModalsTest {
namespace {

using Services::AppState::AppStateChangeSignal;
using Services::Permissions::PermissionType;
using ::testing::ElementsAre;
using UI::Root::ModalsNavigator::Modals::PermissionRequestModal;

// A second modal type for the same queue. It adds nothing to the default modal, so a test can tell
// it from the permission modal by identity and queue position alone.
class OtherModal final : public UI::Root::ModalsNavigator::Components::DefaultModal::DefaultModal {};

// One shared sprite for the whole run: the content test compares pointers, so the modal has to
// show this very object and not an equal copy.
const auto kMicrophoneSprite = std::make_shared<Engine::Sprite>();

// Builds the permission modal in code. The header is created before the description, and the
// content test relies on that order when it reads the texts by position. The content list has an
// entry for the microphone only, so a modal opened for another type finds no match and keeps its
// texts empty.
ScreenTemplate PermissionTemplate() {
    return ModalTemplate<PermissionRequestModal>(
        "Modals/PermissionRequest", {}, [](PermissionRequestModal& modal, const ModalParts& parts) {
            auto& popup = parts.popup->Transform();
            auto header = Engine::GameObject::CreateRect("Header", popup)->AddComponent<Engine::UI::Text>();
            auto description =
                Engine::GameObject::CreateRect("Description", popup)->AddComponent<Engine::UI::Text>();
            auto picture =
                Engine::GameObject::CreateRect("Picture", popup)->AddComponent<Engine::UI::Image>();
            // The picture lies inside the popup beside the buttons. Out of raycasting, it can't
            // take a tap meant for one of them.
            picture->SetRaycastTarget(false);
            auto allowObject = Engine::GameObject::CreateRect("Allow", popup);
            auto& allowRect = static_cast<Engine::RectTransform&>(allowObject->Transform());
            // Measured from the popup's centre, the button spans -190 to -110 in height. It stays
            // inside the 400-high popup, whose lower edge is at -200, and clear of the close
            // buttons around 150.
            allowRect.SetSizeDelta({300, 80});
            allowRect.SetAnchoredPosition({0, -150});
            allowObject->AddComponent<Engine::UI::Image>();
            auto allow = allowObject->AddComponent<Engine::UI::Button>();
            modal.SetContent(
                header, description, picture, allow,
                {{PermissionType::Microphone, kMicrophoneSprite, "Let me hear you", "So we can talk"}});
        });
}

// Opens the permission modal on a real queue with scripted services. Tests steer it through the
// fakes, the clock, taps and the focus signal, then read the recorded events, the queue size and
// the awaited result.
class PermissionModals : public World {
  protected:
    PermissionModals() {
        Di::SignalBusInstaller::Install(*project);
        // One test fires this signal after the modal is gone, when nothing is subscribed, so a
        // subscriber must be optional.
        project->DeclareSignal<AppStateChangeSignal>().OptionalSubscriber();
        project->BindInstance<Services::Analytics::IAnalyticsService>(analytics);
        project->BindInstance<Services::RemoteConfig::IRemoteConfigService>(remoteConfig);
        project->BindInstance<Services::Permissions::IPermissionService>(permissions);
        bus = project->Resolve<Di::SignalBus>();
        // Two seconds before the close button shows. The value has to be in place before a modal
        // opens, and a test that wants no remote value clears the map first.
        remoteConfig->values["recordAndSpeechPermissionCloseButtonDelay"] =
            Services::RemoteConfig::ParameterVariant(std::int64_t{2});
    }

    // Enqueues the modal with its type, placement and force flag. The modal may start at once or
    // wait behind another one, depending on what the queue already holds.
    Engine::Ref<PermissionRequestModal> Open(bool force, PermissionType type = PermissionType::Microphone) {
        auto modal = modals->Enqueue<PermissionRequestModal>(
            PermissionRequestModal::GetContextDecorator(type, "assistant", force));
        // Taken while the modal is surely alive and kept in the fixture: the tests read the result
        // after the modal has been destroyed.
        result = modal->GetPermissionStatus();
        return modal;
    }
    // Stands in for the app getting its focus back, for instance after a system permission dialog.
    // Tests check the queue right after this call, with no frame in between, so the modal has to
    // react within it.
    void FocusReturns() { bus->Fire(AppStateChangeSignal{true}); }
    // The modal's events without their parameters.
    std::vector<std::string> Actions() const {
        std::vector<std::string> actions;
        // Cuts at the first space, so "permission_modal/shown permission_type=Microphone
        // placement=assistant" becomes "permission_modal/shown". An event without parameters has
        // no space; find then gives npos and substr keeps the whole string.
        for (const auto& event : analytics->events) actions.push_back(event.substr(0, event.find(' ')));
        return actions;
    }
    LiveModal Live(const Engine::Ref<PermissionRequestModal>& modal) const { return LiveModal::Of(modal); }
    // Searches by name because the close buttons are buttons too, and includes inactive objects.
    // Without a match it returns an unassigned reference, which a caller must not tap.
    Engine::Ref<Engine::UI::Button> Allow(const Engine::Ref<PermissionRequestModal>& modal) const {
        for (const auto& button : modal->GetComponentsInChildren<Engine::UI::Button>(true))
            if (button->GameObject().Name() == "Allow") return button;
        return {};
    }
    // Reads the button's own active flag, not its parents'. It needs at least one close button,
    // which the default layout provides.
    bool CloseShown(const Engine::Ref<PermissionRequestModal>& modal) const {
        return Live(modal).closeButtons.front()->GameObject().ActiveSelf();
    }

    // The container is given these same instances, so a test can change an answer or a value after
    // the setup and the modal sees it on its next read.
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<ScriptedRemoteConfig> remoteConfig = std::make_shared<ScriptedRemoteConfig>();
    std::shared_ptr<ScriptedPermissions> permissions = std::make_shared<ScriptedPermissions>();
    std::shared_ptr<Di::SignalBus> bus;
    // Built before the constructor body runs, so the queue exists before the services are bound.
    // That works as long as the bindings are complete before the first modal is enqueued.
    std::shared_ptr<QueueNavigator> modals =
        MakeQueue({PermissionTemplate(), ModalTemplate<OtherModal>("Modals/Other", {})}, "RootModals");
    Async::Task<bool> result;
};

// One answer to the permission request and what should follow: the event names in order and
// whether the modal is still queued. Only a forced modal that was declined stays.
struct AnswerCase {
    const char* name;
    bool force;
    bool granted;
    std::vector<std::string> actions;
    bool staysOpen;
};

class Answers : public PermissionModals, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, TheAnswerReadWhenTheFocusReturnsDecidesWhetherItCloses) {
    const AnswerCase& c = GetParam();
    auto modal = Open(c.force);
    loop.RunFor(0.5);
    ui.Tap(Allow(modal));
    EXPECT_EQ(permissions->requests, 1);
    // Set after the tap and before the focus returns, so an accept event can only come from
    // reading the permission again at that moment.
    permissions->granted[PermissionType::Microphone] = c.granted;
    FocusReturns();
    EXPECT_EQ(Actions(), c.actions);
    // The modal leaves the queue as soon as it is told to close, though it is still fading out and
    // its result is still pending.
    EXPECT_EQ(modals->QueueSize(), c.staysOpen ? 1 : 0);
    loop.RunFor(0.4);
    EXPECT_FALSE(result.IsCompleted()) << "the result waits for the disappearance";
    // 0.4 s after closing the result is pending and at 0.55 s it is there, which brackets the end
    // of the disappearance. For a modal that stays, the same check proves that the result doesn't
    // complete.
    loop.RunFor(0.15);
    EXPECT_EQ(result.IsCompleted(), !c.staysOpen);
    if (!c.staysOpen) {
        EXPECT_EQ(result.GetResult(), c.granted);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    ::testing::Values(
        AnswerCase{"ForcedGranted",
                   true,
                   true,
                   {"permission_modal/shown", "permission_modal/allow_pressed", "permission_modal/accept"},
                   false},
        AnswerCase{"ForcedDeclined",
                   true,
                   false,
                   {"permission_modal/shown", "permission_modal/allow_pressed", "permission_modal/decline"},
                   true},
        AnswerCase{"UnforcedDeclined",
                   false,
                   false,
                   {"permission_modal/shown", "permission_modal/allow_pressed", "permission_modal/decline"},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PermissionModals, ItShowsItsPermissionsContentAndTellsTheEventsWhere) {
    auto modal = Open(true);
    loop.RunFrame();
    EXPECT_EQ(modal->GetComponentInChildren<Engine::UI::Text>()->GetText(), "Let me hear you");
    // Depends on the template's creation order: index 0 is the header and index 1 the description.
    auto texts = modal->GetComponentsInChildren<Engine::UI::Text>();
    EXPECT_EQ(texts.at(1)->GetText(), "So we can talk");
    bool pictured = false;
    // The popup and the buttons have images as well, so the loop accepts the sprite on any of them
    // instead of counting on an index.
    for (const auto& image : modal->GetComponentsInChildren<Engine::UI::Image>())
        pictured |= image->Sprite() == kMicrophoneSprite;
    EXPECT_TRUE(pictured);
    EXPECT_THAT(analytics->events,
                ElementsAre("permission_modal/shown permission_type=Microphone placement=assistant"));
}

TEST_F(PermissionModals, ADeclinedForcedModalClosesByItsButtonOnceItShowsWithFalse) {
    auto modal = Open(true);
    loop.RunFrame();
    EXPECT_FALSE(CloseShown(modal)) << "hidden for the remote-configured delay";
    // With the first frame this is still short of the two-second delay; the next 0.15 s carries
    // the clock past it.
    loop.RunFor(1.9);
    EXPECT_FALSE(CloseShown(modal));
    loop.RunFor(0.15);
    ASSERT_TRUE(CloseShown(modal));
    // The fake still reports no permission, so the returning focus counts as a decline, and a
    // forced modal survives that.
    ui.Tap(Allow(modal));
    FocusReturns();
    EXPECT_EQ(modals->QueueSize(), 1);

    ui.Tap(Live(modal).closeButtons.front());
    EXPECT_EQ(Actions().back(), "permission_modal/close_pressed");
    EXPECT_EQ(modals->QueueSize(), 0);
    // Closing by the button runs the same disappearance, so the result again needs a little over
    // half a second.
    loop.RunFor(0.55);
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_FALSE(result.GetResult());
}

TEST_F(PermissionModals, WithoutARemoteDelayTheCloseButtonsComeBackAfterAZeroWait) {
    remoteConfig->values.clear();
    auto modal = Open(true);
    loop.RunFrame();
    EXPECT_FALSE(CloseShown(modal));
    // Even a zero wait hides the button for the first frame and ends on the following one.
    loop.RunFrame();
    EXPECT_TRUE(CloseShown(modal));
}

TEST_F(PermissionModals, APermissionGrantedWhileTheModalWaitedClosesItAtOnceWithTrue) {
    auto ahead = modals->Enqueue<OtherModal>();
    auto modal = Open(true, PermissionType::Camera);  // no content for the camera: left empty
    // No focus signal follows this change, so only the modal's own check when it starts can notice
    // the grant.
    permissions->granted[PermissionType::Camera] = true;
    loop.RunFor(0.5);
    modals->Dequeue(ahead);
    loop.RunFrames(2);
    EXPECT_EQ(modals->QueueSize(), 0) << "closed when it started";
    // The modal still reports that it was shown, but sends no accept event: nobody pressed
    // anything.
    EXPECT_THAT(analytics->events,
                ElementsAre("permission_modal/shown permission_type=Camera placement=assistant"));
    EXPECT_EQ(modal->GetComponentInChildren<Engine::UI::Text>(true)->GetText(), "");
    loop.RunFor(0.55);
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_TRUE(result.GetResult());
}

// The focus can come back again while the modal fades out (the app went to the background and
// back): the modal that shows after it must stay.
TEST_F(PermissionModals, TheFocusHandlerClosesOnlyThisModal) {
    auto modal = Open(false);
    auto next = modals->Enqueue<OtherModal>();
    loop.RunFor(0.5);
    FocusReturns();  // declined, not forced: it closes
    EXPECT_EQ(modals->Current().Identity(), next.Identity());
    // The next modal is now the current one. A handler that removed whatever is current would take
    // it away here, which the size and identity checks would catch.
    FocusReturns();
    EXPECT_EQ(modals->QueueSize(), 1);
    EXPECT_EQ(modals->Current().Identity(), next.Identity());
    loop.RunFor(0.55);
    EXPECT_TRUE(result.IsCompleted());
    EXPECT_FALSE(modal.IsAlive());
    FocusReturns();  // the modal is gone: nothing listens any more
    EXPECT_EQ(modals->QueueSize(), 1);
}

}  // namespace
}  // namespace ModalsTest
