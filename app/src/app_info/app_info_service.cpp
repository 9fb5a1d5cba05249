/*
 * Tells when the app was installed, using a saved date that defaults to the time of the first
 * request and is kept after the first lookup.
 */
#include "app/app_info/app_info_service.h"

#include <string>
#include <utility>

#include "engine/exceptions.h"

namespace Services::AppInfo {

AppInfoService::AppInfoService(std::shared_ptr<Services::SavingService::ISavingService> savingService)
    : _savingService(std::move(savingService)) {
    if (!_savingService) throw System::ArgumentNullException("AppInfoService needs the saving service");
}

System::DateTime AppInfoService::InstallDate() {
    if (!_firstDate) {
        _firstDate = _savingService->GetPackage<System::DateTime>(FirstDateKey, System::DateTime::Now());
        // A null package means that the key is held with another type. Throwing leaves _firstDate
        // empty, so the next call looks it up again.
        if (!_firstDate)
            throw System::InvalidOperationException(std::string("The package \"") + FirstDateKey +
                                                    "\" is held with another value type");
    }
    return _firstDate->Item();
}

void AppInfoServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<AppInfoService>().AsSingle();
}

}  // namespace Services::AppInfo
