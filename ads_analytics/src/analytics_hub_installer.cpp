#include "ads_analytics/analytics_hub_installer.h"

#include <exception>
#include <memory>
#include <string>

#include "ads_analytics/analytics.h"
#include "ads_analytics/json_lines_analytics_sink.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/preferences.h"

namespace Zorbin::Analytics {

namespace {
// None when the file cannot be opened: analytics is no reason to stop the start.
std::shared_ptr<JsonLinesModule::JsonLinesAnalyticsSink> OpenJsonLinesSink(const Engine::AppPaths& paths) {
    try {
        paths.CreateDataFolder();
        return std::make_shared<JsonLinesModule::JsonLinesAnalyticsSink>(
            paths.DataFile(JsonLinesModule::JsonLinesAnalyticsSink::kFileName));
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[Analytics] ") + error.what() +
                                "; analytics go on without the JSON-lines file");
        return nullptr;
    }
}

// The preferences store the composition set; without one the hub counts no sessions.
std::shared_ptr<Engine::IPreferences> SessionStore() {
    try {
        return Engine::Preferences::Instance();
    } catch (const System::InvalidOperationException&) {
        return nullptr;
    }
}
}  // namespace

void AnalyticsHubInstaller::InstallBindings(Di::Container& container) {
    container.Bind<IAnalyticsHub, Analytics>()
        .FromMethod([](Di::Container& owner) {
            auto hub = std::make_shared<Analytics>(SessionStore());
            if (auto sink = OpenJsonLinesSink(*owner.Resolve<Engine::AppPaths>()))
                hub->AddInitialModule(sink);
            return hub;
        })
        .AsSingle();
}

}  // namespace Zorbin::Analytics
