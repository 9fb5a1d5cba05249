#pragma once
// A developer's panel over the frame that drives the account calls by hand and writes what they
// answer to the log (never a token). A profile restored from it restarts the app, as the account
// flow does, so that no service goes on with the packages it held before.
#include <memory>

#include "debug_gui/gui_behaviour.h"
#include "di/scene_loader.h"
#include "profile/backend/i_backend_service.h"

namespace Utils::Backend {

class BackendGuiTestView final : public DebugGui::GuiBehaviour, public Di::IInjectable {
  public:
    // Optional: without the service the panel draws nothing.
    void Inject(Di::Container& container) override;
    void SetBackendService(std::shared_ptr<Services::Backend::IBackendService> service) {
        backendService = std::move(service);
    }

    void OnGUI() override;

  private:
    static Async::Task<> GetPlatformData(std::shared_ptr<Services::Backend::IBackendService> service);
    static Async::Task<> BindPlatform(std::shared_ptr<Services::Backend::IBackendService> service);
    static Async::Task<> RestoreProfile(std::shared_ptr<Services::Backend::IBackendService> service);
    static Async::Task<> Register(std::shared_ptr<Services::Backend::IBackendService> service);

    std::shared_ptr<Services::Backend::IBackendService> backendService;
};

}  // namespace Utils::Backend
