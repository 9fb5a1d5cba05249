#pragma once
// Keeps the date and time of the first launch in the profile ("APP_INFO/FIRST_DATE").
#include <memory>

#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "engine/datetime.h"
#include "foundation/services/app_info/i_app_info_service.h"
#include "profile/saving/i_save_container.h"
#include "profile/saving/i_saving_service.h"

namespace Services::AppInfo {

class AppInfoService final : public IAppInfoService {
  public:
    static constexpr char FirstDateKey[] = "APP_INFO/FIRST_DATE";

    using Interfaces = Di::Interfaces<IAppInfoService>;
    using Inject = Di::Args<Services::SavingService::ISavingService>;

    explicit AppInfoService(std::shared_ptr<Services::SavingService::ISavingService> savingService);

    // The package is opened at the first read, never earlier: a profile without it takes the
    // moment of that read, which the store saves with the profile from then on.
    System::DateTime InstallDate() override;

  private:
    std::shared_ptr<Services::SavingService::ISavingService> _savingService;
    std::shared_ptr<Services::SavingService::ISaveContainer<System::DateTime>> _firstDate;
};

// Binds AppInfoService to its interface and itself, made on first use.
class AppInfoServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::AppInfo
