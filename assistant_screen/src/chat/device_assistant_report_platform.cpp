/*
 * Supplies the platform name, fixed at compile time, and two ids read from the Quillo SDK, and
 * opens links, which on desktop turns into a log line.
 */
#include "assistant_screen/chat/device_assistant_report_platform.h"

#include <utility>

#include "engine/log.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

DeviceAssistantReportPlatform::DeviceAssistantReportPlatform(std::shared_ptr<QuilloSdk::Core::Quillo> quillo,
                                                             std::shared_ptr<Sdk::ISystemLinks> links)
    : quillo(std::move(quillo)), links(std::move(links)) {}

std::string DeviceAssistantReportPlatform::PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#else
    return "LinuxPlayer";
#endif
}

std::string DeviceAssistantReportPlatform::AdvertisingId() {
    // Empty until the SDK exists and is initialised; AssistantReport leaves an empty id out of its
    // header.
    return quillo && quillo->IsInitialized() ? quillo->DeviceProps().GetIDFA() : std::string();
}

std::string DeviceAssistantReportPlatform::InstallId() {
    return quillo && quillo->IsInitialized() ? quillo->DeviceProps().GetIDFQ() : std::string();
}

void DeviceAssistantReportPlatform::OpenLink(const std::string& link) {
    if (links && !dynamic_cast<Sdk::DesktopSystemLinks*>(links.get())) {
        links->OpenUrl(link);
        return;
    }
    // The log gets the scheme and the length but not the rest: "mailto:someone" gives "mailto:",
    // and a link without a colon gives its length alone.
    const auto colon = link.find(':');
    Engine::Debug::Log(
        "[Assistant] open link: " + link.substr(0, colon == std::string::npos ? 0 : colon + 1) + " (" +
        std::to_string(link.size()) + " bytes)");
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
