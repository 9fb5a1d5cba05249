/*
 * Returns the SDK level from a replaceable source, or the constant kDesktopSdkLevel while no
 * source is set.
 */
#include "foundation/utils/face_tracking.h"

namespace Utils {

namespace {
std::function<int()>& Source() {
    static std::function<int()> source;
    return source;
}
}  // namespace

int FaceTracking::GetSDKLevel() {
    return Source() ? Source()() : kDesktopSdkLevel;
}

void FaceTracking::SetSDKLevelSource(std::function<int()> source) {
    Source() = std::move(source);
}

}  // namespace Utils
