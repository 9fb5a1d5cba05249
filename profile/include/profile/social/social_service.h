#pragma once
// SocialService: a device-only ISocialService that answers with the platform user id kept in the
// preferences store ("PlatformUserId", the entry the profile store writes). It signs nobody in.
// Bound nowhere by default: the app's ISocialService is the profile store.
#include <memory>
#include <string>

#include "di/injection.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "profile/social/i_social_service.h"

namespace Services::Social {

class SocialService final : public ISocialService {
  public:
    static constexpr const char* SocialIdKey = "PlatformUserId";

    using Interfaces = Di::Interfaces<ISocialService>;
    using Inject = Di::Args<Services::Analytics::IAnalyticsService>;
    explicit SocialService(std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService);

    // Completes at once: the stored id, or "".
    Async::Task<std::string> Authenticate() override;
    bool IsAuthenticated() const;
    // Of Engine::Preferences::Instance(); "" when absent.
    std::string PlayerSocialId() const;

  private:
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
};

}  // namespace Services::Social
