/*
 * Draws a debug panel that shows whether the backend service is authenticated and offers a button
 * for each of four service calls. A click starts a coroutine that awaits the call and logs what
 * came back, while drawing goes on without waiting for it.
 */
#include "profile/debug/backend_gui_test_view.h"

#include <string>

#include "debug_gui/gui.h"
#include "di/container.h"
#include "engine/log.h"
#include "json/value.h"

namespace Utils::Backend {
namespace {

const char* Text(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void BackendGuiTestView::Inject(Di::Container& container) {
    // Without a bound service this stays null, and OnGUI then draws nothing.
    backendService = container.TryResolve<Services::Backend::IBackendService>();
}

void BackendGuiTestView::OnGUI() {
    if (!backendService) return;
    using DebugGui::Gui::Button;
    DebugGui::Gui::TextArea({10, 60, 150, 50},
                            std::string("Registered ") + Text(backendService->IsAuthenticated()));
    // Each action goes on by itself; a failed call reaches the log as that action's error.
    if (Button({10, 170, 150, 50}, "Get Platform Data")) GetPlatformData(backendService).Forget();
    if (Button({10, 230, 150, 50}, "Bind Platform")) BindPlatform(backendService).Forget();
    if (Button({10, 350, 150, 50}, "Restore Profile")) RestoreProfile(backendService).Forget();
    if (Button({10, 410, 150, 50}, "Register")) Register(backendService).Forget();
}

// `service` is taken by value here and in the other actions: the coroutine then owns a share of it
// across the await, even if the view is destroyed meanwhile.
Async::Task<> BackendGuiTestView::GetPlatformData(
    std::shared_ptr<Services::Backend::IBackendService> service) {
    const auto document = co_await service->GetPlatformData();
    // An answer without a document logs nothing.
    if (document) Engine::Debug::Log(Json::Dump(*document));
}

Async::Task<> BackendGuiTestView::BindPlatform(std::shared_ptr<Services::Backend::IBackendService> service) {
    Engine::Debug::Log(co_await service->BindSocialPlatform());
}

Async::Task<> BackendGuiTestView::RestoreProfile(
    std::shared_ptr<Services::Backend::IBackendService> service) {
    const bool restored = co_await service->RestoreProfile();
    Engine::Debug::Log(Text(restored));
    // The running services still hold the packages of the profile just replaced.
    if (restored) service->Restart();
}

Async::Task<> BackendGuiTestView::Register(std::shared_ptr<Services::Backend::IBackendService> service) {
    const std::string token = co_await service->Register();
    // Only whether a token came back is logged, which keeps the token itself out of the log.
    Engine::Debug::Log(std::string("Register: a token came back: ") + Text(!token.empty()));
}

}  // namespace Utils::Backend
