#pragma once
// What the service SDK's tests share: a virtual loop, recording preferences and a device
// platform with fixed answers.
#include <memory>
#include <stdexcept>
#include <string>

#include "ads_analytics/quillo/device_platform.h"
#include "ads_analytics/quillo/storage.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/testing/recording_preferences.h"

namespace QuilloTesting {

// A phone that has an advertising identifier only when given one.
inline QuilloSdk::Core::DevicePlatform FixedPlatform(std::string advertisingId = {}) {
    QuilloSdk::Core::DevicePlatform platform;
    platform.manufacturer = [] { return std::string("Acme"); };
    platform.osRelease = [] { return std::string("14"); };
    platform.deviceUniqueIdentifier = [] { return std::string("device-1"); };
    platform.advertisingId = [advertisingId] {
        if (advertisingId.empty()) throw std::runtime_error("no advertising id here");
        return advertisingId;
    };
    platform.locale = [] { return Engine::Locale::FromName("de-AT"); };
    return platform;
}

struct SdkWorld {
    Engine::Testing::VirtualLoop loop;
    std::shared_ptr<FoundationTesting::RecordingPreferences> preferences =
        std::make_shared<FoundationTesting::RecordingPreferences>();
    std::shared_ptr<QuilloSdk::Core::Utils::Storage> storage =
        std::make_shared<QuilloSdk::Core::Utils::Storage>(preferences);

    // Writes of the SDK key `key` (under its prefix) since the last call, other writes dropped.
    int TakeWritesOf(const std::string& key) {
        const std::string prefix = "SetString " + QuilloSdk::Core::Utils::Storage::GetKey(key) + "=";
        int count = 0;
        for (const auto& write : preferences->TakeWrites())
            if (write.rfind(prefix, 0) == 0) ++count;
        return count;
    }
};

}  // namespace QuilloTesting
