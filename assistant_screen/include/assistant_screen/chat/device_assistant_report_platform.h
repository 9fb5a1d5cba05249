#pragma once
// The report's device side in the app: the runtime platform's name, the service SDK's advertising
// and install identifiers, and the mail link handed on. This system has no mail app to hand it to:
// the link is logged by its kind and size only (its body quotes the conversation), and no shell
// command ever sees it.
#include <memory>
#include <string>

#include "ads_analytics/quillo/quillo.h"
#include "assistant_screen/chat/assistant_error_component.h"
#include "di/injection.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class DeviceAssistantReportPlatform final : public IAssistantReportPlatform {
  public:
    using Interfaces = Di::Interfaces<IAssistantReportPlatform>;
    using Inject = Di::Args<QuilloSdk::Core::Quillo>;

    explicit DeviceAssistantReportPlatform(std::shared_ptr<QuilloSdk::Core::Quillo> quillo);

    std::string PlatformName() override;
    std::string AdvertisingId() override;
    std::string InstallId() override;
    void OpenLink(const std::string& link) override;

  private:
    std::shared_ptr<QuilloSdk::Core::Quillo> quillo;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
