#pragma once
// Asks a time server once at start (four tries at most), keeps the answer as a base with the
// real time since start-up at which it was taken, and answers with the base plus the time
// elapsed since. Every focus change takes a fresh base; a failed re-base keeps the old one. With
// "useLocalTime", or when every try fails, the device clock is the base.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "async/cancellation.h"
#include "async/task.h"
#include "di/injection.h"
#include "engine/datetime.h"
#include "engine/disposable.h"
#include "engine/storage/app_settings.h"
#include "foundation/services/ntp/i_ntp_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"

namespace Services::Ntp {

// Deployment settings of the time query.
struct NtpSettings {
    std::string NtpServer = "pool.ntp.org";
    std::uint16_t NtpPort = 123;
    // How long one try waits for the name lookup, and then for the reply, before it counts as
    // failed.
    std::chrono::milliseconds ReplyTimeout{2000};

    // Host and port from the deployment settings ("ntpHost", "ntpPort"). Throws
    // System::ArgumentOutOfRangeException for a port outside 1-65535.
    static NtpSettings FromAppSettings(const Engine::AppSettings& settings);
};

class NtpService final : public INtpService,
                         public System::IDisposable,
                         public std::enable_shared_from_this<NtpService> {
  public:
    using Interfaces = Di::Interfaces<INtpService>;
    using Inject = Di::Args<RemoteConfig::IRemoteConfigService, Di::Optional<NtpSettings>>;

    static constexpr std::uint16_t NtpPort = 123;
    static constexpr int MaxTryCount = 3;

    // Held by a shared pointer: its flows keep it alive while they run. Without settings, the
    // defaults above.
    explicit NtpService(std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
                        std::shared_ptr<NtpSettings> settings = nullptr);
    ~NtpService() override;

    Async::Task<> Bootstrap() override;
    Async::Task<System::DateTime> GetNtpTime() override;
    // Stops listening to focus changes and ends queries in flight.
    void Dispose() override;

  private:
    Async::Task<System::DateTime> GetNetworkTimeAsync(std::string ntpServer);
    Async::Task<> Rebase();
    void OnFocusChanged(bool focus);
    void Unsubscribe();

    std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService;
    NtpSettings _settings;
    bool useLocalTime = false;
    std::optional<System::DateTime> serverTime;
    float syncTime = 0;
    bool _subscribed = false;
    Async::CancellationTokenSource _disposeSource;
};

}  // namespace Services::Ntp
