/*
 * Holds the process-wide AppInfo, default-constructed on first use and replaced whole by
 * SetCurrent.
 */
#include "engine/storage/app_info.h"

namespace Engine {

namespace {
AppInfo& CurrentSlot() {
    static AppInfo current;
    return current;
}
}  // namespace

const AppInfo& AppInfo::Current() {
    return CurrentSlot();
}
void AppInfo::SetCurrent(AppInfo info) {
    CurrentSlot() = std::move(info);
}

}  // namespace Engine
