#pragma once
// A returning family's device: the profile's device copy holds the onboarding's passed flag, so a
// start goes straight to the pet instead of the parents' questionnaire of a first run.
#include <optional>
#include <string>

#include "assistant_screen/onboarding/personalization_data.h"
#include "assistant_screen/onboarding/user_on_boarding_service.h"
#include "engine/storage/preferences.h"
#include "json/value.h"
#include "profile/backend/backend_provider.h"
#include "profile/saving/save_container.h"

namespace AppTest {

// The profile document past the questionnaire; with a name, the parents gave it there.
inline Json::Value ReturningFamilyProfile(std::optional<std::string> childName = std::nullopt) {
    using Service = Services::UserOnBoarding::UserOnBoardingService;
    Json::Value profile = Json::Value::object();
    profile[Service::IS_ONBOARDING_PASSED] =
        Services::SavingService::SaveContainer<bool>(true).ToPackageText();
    if (childName) {
        Services::UserOnBoarding::PersonalizationData::RegisterSavedType();
        Services::UserOnBoarding::PersonalizationData data;
        data.childName = std::move(childName);
        data.childAge = 6;
        profile[Service::PERSONALIZATION_DATA] =
            Services::SavingService::SaveContainer<Services::UserOnBoarding::PersonalizationData>(data)
                .ToPackageText();
    }
    return profile;
}

inline void SeedReturningFamily(Engine::IPreferences& preferences,
                                std::optional<std::string> childName = std::nullopt) {
    preferences.SetString(Game::BackendPlatform::BackendProvider::LocalCacheKey,
                          Json::Dump(ReturningFamilyProfile(std::move(childName))));
}

}  // namespace AppTest
