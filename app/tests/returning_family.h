#pragma once
// A returning family's device: the profile's device copy holds the onboarding's passed flag, so a
// start goes straight to the pet instead of the parents' questionnaire of a first run.
#include <string>

#include "assistant_screen/onboarding/user_on_boarding_service.h"
#include "engine/storage/preferences.h"
#include "json/value.h"
#include "profile/backend/backend_provider.h"
#include "profile/saving/save_container.h"

namespace AppTest {

inline void SeedReturningFamily(Engine::IPreferences& preferences) {
    Json::Value profile = Json::Value::object();
    profile[Services::UserOnBoarding::UserOnBoardingService::IS_ONBOARDING_PASSED] =
        Services::SavingService::SaveContainer<bool>(true).ToPackageText();
    preferences.SetString(Game::BackendPlatform::BackendProvider::LocalCacheKey, Json::Dump(profile));
}

}  // namespace AppTest
