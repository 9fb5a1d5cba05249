#pragma once
// The hub's sink for the maker's event-collection service: every analytics call goes to the
// event-collection client, which queues it on the device and counts it for targeting.
#include <memory>
#include <string>

#include "ads_analytics/trovix/trovix.h"
#include "di/injection.h"
#include "foundation/services/analytics/analytics_hub.h"
#include "foundation/services/analytics/analytics_modules.h"

namespace Zorbin::Analytics::TrovixModule {

class TrovixAnalyticsModule final : public ITrovixAnalyticsModule,
                                    public Modules::IUserIdTracker,
                                    public Modules::IUserPropsTracker,
                                    public Modules::IScreensTracker,
                                    public Modules::IEventsTracker,
                                    public std::enable_shared_from_this<TrovixAnalyticsModule> {
  public:
    using Interfaces = Di::Interfaces<ITrovixAnalyticsModule>;
    using Inject = Di::Args<QuilloSdk::Trovix::Trovix, IAnalyticsHub>;

    TrovixAnalyticsModule(std::shared_ptr<QuilloSdk::Trovix::Trovix> trovix,
                          std::shared_ptr<IAnalyticsHub> hub);

    // Starts the client and registers with the hub, also when the client refused to start.
    void Initialize() override;

    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const AnalyticsValue& value) override;
    void TrackScreenView(const std::string& screenName) override;
    // Queued as "<category>_<action>" with the hub's parameter map; `options` is dropped.
    void TrackEvent(const std::string& category, const std::string& action,
                    const AnalyticsParametersPtr& parameters, const AnalyticsParametersPtr& options) override;

  private:
    std::shared_ptr<QuilloSdk::Trovix::Trovix> _trovix;
    // The hub holds its modules: a strong link back would keep both alive for good.
    std::weak_ptr<IAnalyticsHub> _hub;
};

}  // namespace Zorbin::Analytics::TrovixModule
