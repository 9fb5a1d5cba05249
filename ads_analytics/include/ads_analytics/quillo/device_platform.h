#pragma once
// What the platform tells the SDK about the device, in place of the phone's build fields, its
// advertising-identifier client and its locale.
#include <functional>
#include <memory>
#include <string>

#include "engine/storage/locale.h"
#include "engine/storage/preferences.h"

namespace QuilloSdk::Core {

struct DevicePlatform {
    std::function<std::string()> manufacturer;
    std::function<std::string()> osRelease;
    // The platform's identifier of this device for this app.
    std::function<std::string()> deviceUniqueIdentifier;
    // Throws when the platform has no advertising identifier to give.
    std::function<std::string()> advertisingId;
    std::function<Engine::Locale()> locale;

    // The desktop: the machine's vendor and kernel release, an identifier drawn once from the
    // system's random source and kept in `preferences`, no advertising identifier, the user's
    // locale.
    static DevicePlatform Desktop(std::shared_ptr<Engine::IPreferences> preferences);
};

}  // namespace QuilloSdk::Core
