// A save of a 200 KB profile on the main thread: the local half (packages written into the
// profile, the device copy committed to the preferences file on disk), the whole synchronous part
// of a save up to the upload in flight, and a frame while that upload runs. The preferences file
// lives in a fresh folder under $MOOBLE_BENCH_DIR, or under the working folder, so that it is on a
// real disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "di/container.h"
#include "di/signal_bus.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/storage/app_info.h"
#include "engine/storage/credential_store.h"
#include "engine/storage/preferences.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/app_state/i_app_session_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/testing/null_analytics_service.h"
#include "foundation/testing/scripted_remote_config.h"
#include "json/ordered_dictionary.h"
#include "profile/backend/backend_service.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/run_until_settled.h"

namespace {

using Services::Backend::BackendService;

constexpr int kPackages = 50;
constexpr int kEntriesPerPackage = 200;

// The backend's address is the only remote value the store reads.
std::shared_ptr<Services::RemoteConfig::Testing::ScriptedRemoteConfig> RemoteConfigFor(
    std::string backendUrl) {
    auto config = std::make_shared<Services::RemoteConfig::Testing::ScriptedRemoteConfig>();
    config->values["backendUrl"] = Services::RemoteConfig::ParameterVariant(std::move(backendUrl));
    return config;
}

using QuietAnalytics = Services::Analytics::Testing::NullAnalyticsService;

// The store logs every request; the console would be measured with it.
class DiscardingSink final : public Engine::ILogSink {
  public:
    void Write(const Engine::LogEntry&) override {}
};

class FirstSession final : public Services::AppState::IAppSessionService {
  public:
    void Bootstrap() override {}
    System::DateTime GetLastSessionQuitTime() override { return System::DateTime::Now(); }
    int GetSessionNumber() override { return 1; }
};

// A started store on a preferences file on disk, holding kPackages packages of about 4 KB each
// (a device copy of about 200 KB),
// and a backend that accepts uploads.
class Device {
  public:
    Device() {
        Engine::Debug::AddSink(_sink);
        Engine::Preferences::SetInstance(std::make_shared<Engine::Preferences>(_folder.File()));
        _backend.Route("/api/v1/Users/data", Engine::Testing::HttpReply::Text(200, "{\"userId\":\"1\"}"));
        _loop.RunFrame();
        auto bus = std::make_shared<Di::SignalBus>();
        bus->DeclareSignal<Services::AppState::AppStateChangeSignal>().OptionalSubscriber();
        auto credentials = std::make_shared<Engine::MemoryCredentialStore>();
        credentials->Set("BackendAuthToken", "0123456789abcdef0123456789abcdef");
        _store = std::make_shared<BackendService>(RemoteConfigFor(_backend.Url("/api/v1/Users")), bus,
                                                  std::make_shared<QuietAnalytics>(),
                                                  std::make_shared<FirstSession>(), _container, credentials);
        auto started = std::static_pointer_cast<Services::Backend::IBackendService>(_store)->Bootstrap();
        if (!started.IsCompleted()) throw std::runtime_error("the store did not start at once");
        for (int p = 0; p < kPackages; ++p) {
            Json::OrderedDictionary<std::string, int> items;
            for (int i = 0; i < kEntriesPerPackage; ++i)
                items.insert_or_assign("item_" + std::to_string(p * 1000 + i), i);
            _packages.push_back(_store->GetPackage("BENCH/PACKAGE_" + std::to_string(p), std::move(items)));
        }
        _store->SaveLocally();
    }
    ~Device() {
        _store->Dispose();
        _store.reset();
        Engine::Preferences::SetInstance(nullptr);
        Engine::Debug::RemoveSink(_sink);
    }

    BackendService& Store() { return *_store; }
    Engine::Testing::VirtualLoop& Loop() { return _loop; }
    std::size_t ProfileBytes() const {
        return Engine::Preferences::Instance()->GetString("ProfileCache").size();
    }
    // A change, so that every save writes something new.
    void Touch(int value) {
        _packages[static_cast<std::size_t>(value) % _packages.size()]->Item()["item_0"] = value;
    }
    void AwaitUploads() {
        Engine::Testing::RunUntilSettled(_loop, [] { return Engine::Net::ActiveRequestCount() == 0; });
    }

  private:
    std::shared_ptr<DiscardingSink> _sink = std::make_shared<DiscardingSink>();
    BenchFolder _folder{"bench-profile"};
    Engine::Testing::LoopbackHttpServer _backend;
    Engine::Testing::VirtualLoop _loop;
    std::shared_ptr<Di::Container> _container = Di::Container::Create();
    std::shared_ptr<BackendService> _store;
    std::vector<
        std::shared_ptr<Services::SavingService::ISaveContainer<Json::OrderedDictionary<std::string, int>>>>
        _packages;
};

void BM_ProfileSaveLocalHalf200KB(benchmark::State& state) {
    Device device;
    int i = 0;
    for (auto _ : state) {
        device.Touch(++i);
        device.Store().SaveLocally();
    }
    state.counters["profile_bytes"] = static_cast<double>(device.ProfileBytes());
}
BENCHMARK(BM_ProfileSaveLocalHalf200KB)->Unit(benchmark::kMillisecond)->UseRealTime();

// Save() up to its first suspension: the local half, the upload body and the request's start.
void BM_ProfileSaveUntilUploadInFlight200KB(benchmark::State& state) {
    Device device;
    int i = 0;
    for (auto _ : state) {
        device.Touch(++i);
        auto save = device.Store().Save();
        state.PauseTiming();
        device.AwaitUploads();
        save.GetResult();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProfileSaveUntilUploadInFlight200KB)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of the player loop while the upload of a 200 KB profile is under way.
void BM_FrameWhileUploading200KB(benchmark::State& state) {
    Device device;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        device.Touch(++i);
        auto save = device.Store().Save();
        state.ResumeTiming();
        device.Loop().RunFrame();
        state.PauseTiming();
        device.AwaitUploads();
        save.GetResult();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameWhileUploading200KB)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
