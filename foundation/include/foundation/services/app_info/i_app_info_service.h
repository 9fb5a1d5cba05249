#pragma once
#include "engine/datetime.h"

namespace Services::AppInfo {

class IAppInfoService {
  public:
    virtual ~IAppInfoService() = default;

    // Local date and time of the first launch on record. The first read opens the profile's
    // package, so it must come after the profile store has started.
    virtual System::DateTime InstallDate() = 0;
};

}  // namespace Services::AppInfo
