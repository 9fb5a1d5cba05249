/*
 * Serves the player's social id from the preferences, reading SocialIdKey anew on each call.
 * Authenticate asks no platform: it completes at once with the stored id, or with an empty string
 * when none is saved.
 */
#include "profile/social/social_service.h"

#include <utility>

#include "engine/storage/preferences.h"
#include "foundation/services/analytics/i_analytics_service.h"

namespace Services::Social {

SocialService::SocialService(std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService)
    : _analyticsService(std::move(analyticsService)) {}

Async::Task<std::string> SocialService::Authenticate() {
    return Async::FromResult(PlayerSocialId());
}

bool SocialService::IsAuthenticated() const {
    return !PlayerSocialId().empty();
}

std::string SocialService::PlayerSocialId() const {
    return Engine::Preferences::Instance()->GetString(SocialIdKey, "");
}

}  // namespace Services::Social
