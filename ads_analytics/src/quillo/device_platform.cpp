/*
 * Builds a DevicePlatform for a desktop Linux machine as a set of functions that read their values
 * when called. The maker comes from the DMI files, the release from uname, and the device
 * identifier from preferences.
 */
#include "ads_analytics/quillo/device_platform.h"

#include <sys/utsname.h>

#include <fstream>
#include <string>
#include <utility>

#include "engine/exceptions.h"
#include "engine/secure_random.h"

namespace QuilloSdk::Core {

namespace {

// The platform's own key, outside the SDK's prefix, as a phone keeps its device identifier.
constexpr std::string_view kDeviceIdKey = "DEVICE/UNIQUE_IDENTIFIER";

// A missing file leaves the line empty. Trailing spaces and carriage returns go first, then the
// text is cut to 64 bytes.
std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line.size() <= 64 ? line : line.substr(0, 64);
}

}  // namespace

DevicePlatform DevicePlatform::Desktop(std::shared_ptr<Engine::IPreferences> preferences) {
    DevicePlatform platform;
    platform.manufacturer = [] {
        std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
        return vendor.empty() ? std::string("unknown") : vendor;
    };
    platform.osRelease = [] {
        utsname name{};
        return uname(&name) == 0 ? std::string(name.release) : std::string();
    };
    // The identifier is made on the first call and stored, so later calls return the same one
    // while the preferences keep it.
    platform.deviceUniqueIdentifier = [preferences = std::move(preferences)] {
        std::string id = preferences->GetString(kDeviceIdKey);
        if (id.empty()) {
            id = Engine::SecureRandom::HexToken(16);
            preferences->SetString(kDeviceIdKey, id);
        }
        return id;
    };
    // Throws instead of returning an empty text, so callers have to catch it.
    platform.advertisingId = []() -> std::string {
        throw System::NotSupportedException("No advertising identifier on this device");
    };
    platform.locale = [] { return Engine::Locale::Current(); };
    return platform;
}

}  // namespace QuilloSdk::Core
