#pragma once
// The report's device side in the app: the runtime platform's name, the service SDK's advertising
// and install identifiers (none without the SDK), and the mail link handed to the system's opener.
// The link's body quotes the conversation: where the opener would only write it to the console
// (the desktop form, or no opener), the link is logged by its kind and size instead.
#include <memory>
#include <string>

#include "ads_analytics/quillo/quillo.h"
#include "assistant_screen/chat/assistant_error_component.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "sdk/system_links.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class DeviceAssistantReportPlatform final : public IAssistantReportPlatform {
  public:
    using Interfaces = Di::Interfaces<IAssistantReportPlatform>;
    using Inject = Di::Args<Di::Optional<QuilloSdk::Core::Quillo>, Di::Optional<Sdk::ISystemLinks>>;

    DeviceAssistantReportPlatform(std::shared_ptr<QuilloSdk::Core::Quillo> quillo,
                                  std::shared_ptr<Sdk::ISystemLinks> links);

    std::string PlatformName() override;
    std::string AdvertisingId() override;
    std::string InstallId() override;
    void OpenLink(const std::string& link) override;

  private:
    std::shared_ptr<QuilloSdk::Core::Quillo> quillo;
    std::shared_ptr<Sdk::ISystemLinks> links;
};

// Binds the device side for the error panel's reports, where the chat screen's container can
// reach it.
class DeviceAssistantReportPlatformInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesTo<DeviceAssistantReportPlatform>().AsSingle();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
