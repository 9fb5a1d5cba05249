#pragma once
// A project context of app services on a virtual loop, over in-memory preferences and a set wall
// clock, that can be torn down and composed again (a restart) over the same store.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/waits.h"
#include "di/context.h"
#include "di/signal_bus.h"
#include "engine/application.h"
#include "engine/datetime.h"
#include "engine/objects/scene_registry.h"
#include "engine/storage/memory_preferences.h"
#include "engine/storage/preferences.h"
#include "engine/testing/virtual_loop.h"
#include "engine/wall_clock.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/testing/null_analytics_service.h"
#include "foundation/testing/scripted_remote_config.h"

namespace FoundationTesting {

// Every payload of one signal, in firing order.
template <class TSignal>
class SignalLog {
  public:
    explicit SignalLog(Di::SignalBus& bus) : _bus(&bus) { bus.Subscribe<TSignal>(this, &SignalLog::Record); }
    ~SignalLog() { _bus->TryUnsubscribe<TSignal>(this, &SignalLog::Record); }
    SignalLog(const SignalLog&) = delete;
    SignalLog& operator=(const SignalLog&) = delete;

    const std::vector<TSignal>& Fired() const { return _fired; }
    std::size_t Count() const { return _fired.size(); }
    void Clear() { _fired.clear(); }

  private:
    void Record(const TSignal& signal) { _fired.push_back(signal); }
    Di::SignalBus* _bus;
    std::vector<TSignal> _fired;
};

// Analytics that keep every event as "category/action", optionally in a log shared with others.
class RecordingAnalytics final : public Services::Analytics::Testing::NullAnalyticsService {
  public:
    explicit RecordingAnalytics(std::shared_ptr<std::vector<std::string>> log = nullptr)
        : _log(log ? std::move(log) : std::make_shared<std::vector<std::string>>()) {}

    void TrackEvent(const std::string& category, const std::string& action,
                    Services::Analytics::AnalyticsParametersPtr parameters,
                    Services::Analytics::AnalyticsParametersPtr options) override {
        _log->push_back("analytics " + category + "/" + action + (parameters || options ? " with maps" : ""));
        if (failEvents) throw std::runtime_error("analytics.jsonl: No space left on device");
    }

    const std::vector<std::string>& Log() const { return *_log; }
    // Every event is recorded and then fails, as a sink on a full disk does.
    bool failEvents = false;

  private:
    std::shared_ptr<std::vector<std::string>> _log;
};

using ScriptedRemoteConfig = Services::RemoteConfig::Testing::ScriptedRemoteConfig;

// Ready on the next frame, as the facade is at the earliest.
inline std::shared_ptr<ScriptedRemoteConfig> RemoteConfigReadyNextFrame() {
    auto config = std::make_shared<ScriptedRemoteConfig>();
    config->readyNextFrame = true;
    return config;
}

class ServicesFixture : public ::testing::Test {
  protected:
    using Bindings = std::function<void(Di::Container&)>;

    // 2026-03-10 09:00 UTC, local time two hours ahead.
    static System::DateTime StartUtc() {
        return System::DateTime(2026, 3, 10, 9, 0, 0, 0, System::DateTimeKind::Utc);
    }

    ServicesFixture() {
        Engine::Application::Reset();
        Engine::WallClock::SetForTests(StartUtc(), System::TimeSpan::FromHours(2));
        Engine::Preferences::SetInstance(preferences);
        loop.RunFrame();  // the first frame has no delta
    }
    ~ServicesFixture() override {
        context.reset();
        Engine::Preferences::SetInstance(nullptr);
        Engine::Application::Reset();
    }

    // A new project context: the signal bus, then `bindings` (installers and fakes).
    void Compose(Bindings bindings) {
        _bindings = std::move(bindings);
        context.reset();
        context = std::make_unique<Di::Context>("Project");
        context->AddBindings([](Di::Container& c) { Di::SignalBusInstaller::Install(c); });
        context->AddBindings(_bindings);
        context->Compose();
    }
    // Tears the context down and composes the same bindings again over the same store.
    void Restart() { Compose(_bindings); }

    Di::Container& Container() { return context->Container(); }
    Di::SignalBus& Bus() { return *Container().Resolve<Di::SignalBus>(); }
    template <class T>
    std::shared_ptr<T> Resolve() {
        return Container().Resolve<T>();
    }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    std::unique_ptr<Di::Context> context;

  private:
    Bindings _bindings;
};

}  // namespace FoundationTesting
