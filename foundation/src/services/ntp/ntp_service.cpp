/*
 * Keeps a server-based clock: an NTP answer is stored with the uptime at which it arrived, and
 * later queries add the uptime passed since. Bootstrap obtains the first pair, falling back to the
 * device clock, and then subscribes to focus changes, which ask for a fresh pair. serverTime
 * doubles as the ready flag that GetNtpTime waits for. Dispose unsubscribes and cancels pending
 * waits.
 */
#include "foundation/services/ntp/ntp_service.h"

#include <exception>
#include <string>
#include <utility>

#include "async/exceptions.h"
#include "async/waits.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/net/udp_client.h"
#include "engine/time.h"
#include "foundation/services/ntp/ntp_packet.h"

namespace Services::Ntp {

NtpSettings NtpSettings::FromAppSettings(const Engine::AppSettings& settings) {
    NtpSettings result;
    result.NtpServer = settings.GetString(Engine::SettingKeys::NtpHost);
    int port = settings.GetInt(Engine::SettingKeys::NtpPort);
    // Checked before the cast to 16 bits, which would turn 65537 into port 1.
    if (port < 1 || port > 65535)
        throw System::ArgumentOutOfRangeException("The setting \"ntpPort\" is not a port: " +
                                                  std::to_string(port));
    result.NtpPort = static_cast<std::uint16_t>(port);
    return result;
}

NtpService::NtpService(std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService_,
                       std::shared_ptr<NtpSettings> settings)
    : remoteConfigService(std::move(remoteConfigService_)), _settings(settings ? *settings : NtpSettings{}) {
    if (!remoteConfigService)
        throw System::ArgumentNullException("NtpService needs the remote configuration service");
}

NtpService::~NtpService() {
    Unsubscribe();
}

Async::Task<> NtpService::Bootstrap() {
    auto self = shared_from_this();
    useLocalTime = remoteConfigService->GetValue("useLocalTime").BoolValue();

    std::optional<System::DateTime> answer;
    int tryCount = 0;
    // The count is tested before it is raised, so a MaxTryCount of 2 would allow three tries.
    while (tryCount <= MaxTryCount) {
        ++tryCount;
        try {
            answer = co_await GetNetworkTimeAsync(_settings.NtpServer);
            break;
        } catch (const Async::OperationCanceledException&) {
            // Cancellation is not a failed try: it ends Bootstrap without setting a time.
            throw;
        } catch (const std::exception&) {
            Engine::Debug::LogError(Engine::Debug::Describe(std::current_exception()));
        }
    }

    syncTime = static_cast<float>(Engine::Time::RealtimeSinceStartup());
    // With no answer after the last try the device clock is used, so waiting callers still get a
    // time.
    serverTime = answer ? *answer : System::DateTime::Now();
    // Dispose may have run meanwhile, and a listener added after it would miss that clean-up.
    if (!_subscribed && !_disposeSource.IsCancellationRequested()) {
        Engine::Application::AddFocusChangedListener({this, &NtpService::OnFocusChanged});
        _subscribed = true;
    }
}

Async::Task<System::DateTime> NtpService::GetNtpTime() {
    auto self = shared_from_this();
    if (!serverTime)
        co_await Async::WaitUntil([this] { return serverTime.has_value(); }, Async::PlayerLoopTiming::Update,
                                  _disposeSource.Token());
    // With serverTime 12:00:00 taken at uptime 10 s, a call at 25 s returns 12:00:15, even if the
    // device clock was changed in between.
    double elapsed = Engine::Time::RealtimeSinceStartup() - syncTime;
    co_return serverTime->Add(System::TimeSpan::FromSeconds(elapsed));
}

Async::Task<System::DateTime> NtpService::GetNetworkTimeAsync(std::string ntpServer) {
    auto self = shared_from_this();
    if (useLocalTime) co_return System::DateTime::Now();

    auto token = _disposeSource.Token();
    Engine::Net::UdpClient client;
    // A resolver that never answers must not hold the try (and the start-up) for longer than a
    // missing reply would.
    co_await client.Connect(std::move(ntpServer), _settings.NtpPort, _settings.ReplyTimeout, token);
    client.Send(MakeNtpRequest());
    std::vector<std::uint8_t> reply = co_await client.Receive(_settings.ReplyTimeout, token);
    client.Close();
    // Converted to local time to match the DateTime::Now() used where no server is asked.
    co_return ReadTransmitTime(reply).ToLocalTime();
}

// Runs on losing focus as well as on gaining it, since the argument is ignored.
void NtpService::OnFocusChanged(bool) {
    Rebase().ForgetQuietly();
}

Async::Task<> NtpService::Rebase() {
    auto self = shared_from_this();
    try {
        System::DateTime answer = co_await GetNetworkTimeAsync(_settings.NtpServer);
        serverTime = answer;
        syncTime = static_cast<float>(Engine::Time::RealtimeSinceStartup());
    } catch (const Async::OperationCanceledException&) {
        // disposed while asking
    } catch (const std::exception&) {
        // After a failure the previous serverTime and syncTime stay in use.
        Engine::Debug::LogException(std::current_exception());
    }
}

void NtpService::Dispose() {
    Unsubscribe();
    if (!_disposeSource.IsCancellationRequested()) _disposeSource.Cancel();
}

void NtpService::Unsubscribe() {
    // Dispose and the destructor both come here, so a second call has to do nothing.
    if (!_subscribed) return;
    Engine::Application::RemoveFocusChangedListener({this, &NtpService::OnFocusChanged});
    _subscribed = false;
}

}  // namespace Services::Ntp
