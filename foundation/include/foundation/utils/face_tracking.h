#pragma once
// Whether the device's platform level allows the face-tracking features.
#include <functional>

namespace Utils {

class FaceTracking {
  public:
    // The level the desktop reports unless a source is set: a current one.
    static constexpr int kDesktopSdkLevel = 34;

    // Asked anew on every call.
    static int GetSDKLevel();
    static bool IsSupported() { return GetSDKLevel() > 7; }

    // Null restores the desktop level.
    static void SetSDKLevelSource(std::function<int()> source);
};

}  // namespace Utils
