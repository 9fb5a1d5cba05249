/*
 * Brings up a started store with a registered device and the account screens on a canvas of 360 by
 * 640 before the test body runs. A test opens the sign-in with OpenSignIn, taps its buttons with
 * Tap and finds the next screen with Top. OpenSignIn and Tap both wait for the work they set off
 * and then move the clock on, so checks made after them see a settled state. Calls shows what
 * reached the backend.
 */
#pragma once
// The drawn account screens on "RootStackModals" of a store world, the scripted loopback backend
// behind the flows that push them, and a finger to tap them.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raycaster.h"
#include "profile/screens/account_screen_templates.h"
#include "profile/screens/auth_screen.h"
#include "profile/screens/save_selection_screen.h"
#include "store_test_support.h"
#include "testing_peers/loopback_http_server.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/shell_templates.h"

namespace ProfileTest {

using Engine::Testing::HttpReply;
using UI::Auth::AuthResult;
using UI::Auth::AuthScreen;
using UI::Auth::SaveSelectionScreen;

inline constexpr const char* kAccountToken = "0123456789abcdef0123456789abcdef";

// The same form in which a saved profile holds a package, so it can both seed the backend and be
// compared with an entry of DeviceProfile.
template <class T>
inline std::string ScreenPackage(T value) {
    return Services::SavingService::SaveContainer<T>(std::move(value)).ToPackageText();
}

class AccountScreensTest : public StoreWorld {
  protected:
    AccountScreensTest() {
        // A fixed size keeps the layout the same in each run, which the comparison with reference
        // images depends on.
        Engine::Screen::SetSize(360, 640);
        auto& canvas = modalsInstaller->Transform().Parent()->GameObject();
        UI::Shell::Templates::ScaleWithScreen(canvas);
        canvas.AddComponent<Engine::UI::GraphicRaycaster>();
        // Over the whole canvas, as the app lays out its navigators.
        auto rect = modalsInstaller->GetComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        modalsInstaller->Settings().ScreensPrefabs = UI::Auth::Templates::AccountScreens();
        RouteAccountBackend(backend, Path(""), kAccountToken);
        SetBackendUrl(backend.Url("/api/v1/Users"));
        RegisteredDevice(kAccountToken);
        // Comes last because the start uses what is set above: the screen templates, the backend's
        // address and routes, and the token.
        Start();
    }
    ~AccountScreensTest() override {
        // The log is printed only for a failed test, so passing ones stay quiet.
        if (HasFailure())
            for (const auto& entry : log.Entries()) std::fprintf(stderr, "log: %s\n", entry.message.c_str());
    }

    static std::string Path(const std::string& call) { return "/api/v1/Users" + call; }

    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& request : backend.Requests()) calls.push_back(request.path.substr(Path("").size()));
        return calls;
    }

    // Resolved anew at each call, so it belongs to the kernel's present container.
    std::shared_ptr<Zorbin::Navigation::StackNavigator> Modals() {
        return kernel->Project()->Container().ResolveId<Zorbin::Navigation::StackNavigator>(
            UI::NavigatorsIds::RootStackModals);
    }
    template <class T>
    Engine::Ref<T> Top() {
        auto current = Modals()->Current();
        // The cast gives null when the current screen is of another type, so callers have to test
        // IsAlive before they use the result.
        return Engine::Ref<T>(dynamic_cast<T*>(current.Get()));
    }

    // The screen reference dies when the screen is closed, while both tasks can still be awaited
    // after that.
    struct SignIn {
        Async::Task<> flow;
        Engine::Ref<AuthScreen> screen;
        Async::Task<AuthResult> result;
    };
    // The invitation as the settings will open it.
    SignIn OpenSignIn() {
        auto flow = Store()->ShowAuthInvitation(false);
        // The flow may push its screen only later, so the screen is awaited before its result task
        // is taken from it.
        Settle([&] { return Top<AuthScreen>().IsAlive(); });
        loop.RunFor(0.5);
        auto screen = Top<AuthScreen>();
        return {flow, screen, screen->CompletionSource().Task()};
    }
    // Returns when no request is active and half a second more has passed on the clock. An attempt
    // that waits for the platform and not for the backend does not hold it up.
    void Tap(const Engine::Ref<Engine::UI::Button>& button) {
        ui.Tap(button);
        Settle([] { return Engine::Net::ActiveRequestCount() == 0; });
        loop.RunFor(0.5);
    }

    // Declared before the input system and the driver, which are built from it: members are
    // initialized in the order of their declaration.
    std::shared_ptr<Engine::Input::ScriptedInput> script = std::make_shared<Engine::Input::ScriptedInput>();
    Engine::Input::InputSystem input{loop.Loop(), script};
    Engine::UI::EventSystem events{loop.Loop()};
    Engine::Testing::UiDriver ui{loop, *script};
    Engine::Testing::LoopbackHttpServer backend;
};

}  // namespace ProfileTest
