#include "ads_analytics/analytics_hub_installer.h"

#include <memory>

#include "ads_analytics/analytics.h"
#include "ads_analytics/json_lines_analytics_sink.h"
#include "engine/storage/app_paths.h"

namespace Zorbin::Analytics {

void AnalyticsHubInstaller::InstallBindings(Di::Container& container) {
    container.Bind<JsonLinesModule::JsonLinesAnalyticsSink>()
        .FromMethod([](Di::Container& owner) {
            auto paths = owner.Resolve<Engine::AppPaths>();
            paths->CreateDataFolder();
            return std::make_shared<JsonLinesModule::JsonLinesAnalyticsSink>(
                paths->DataFile(JsonLinesModule::JsonLinesAnalyticsSink::kFileName));
        })
        .AsSingle();
    container.Bind<IAnalyticsHub, Analytics>()
        .FromMethod([](Di::Container& owner) {
            auto hub = std::make_shared<Analytics>();
            hub->AddInitialModule(owner.Resolve<JsonLinesModule::JsonLinesAnalyticsSink>());
            return hub;
        })
        .AsSingle();
}

}  // namespace Zorbin::Analytics
