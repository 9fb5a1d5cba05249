/*
 * Checks how the time service is wired into the dependency container and how its settings are
 * read. The first test composes a container around a local SNTP responder and uses the responder's
 * request count as evidence: one request for the bootstrap and no further one after the container
 * is disposed. The second test works without a container and reads the settings straight from the
 * deployment settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "di/container.h"
#include "engine/application.h"
#include "engine/exceptions.h"
#include "engine/storage/app_settings.h"
#include "foundation/services/ntp/ntp_installer.h"
#include "foundation/services/ntp/ntp_service.h"
#include "ntp_test_support.h"
#include "testing_peers/pinned_names.h"
#include "testing_peers/run_until_settled.h"
#include "testing_peers/sntp_responder.h"

using namespace Services::Ntp;
using Engine::SettingKeys::NtpHost;
using Engine::SettingKeys::NtpPort;

namespace {

TEST(NtpInstaller, BindsOneServiceThatAsksTheServerOfTheDeploymentSettings) {
    Engine::Application::Reset();
    Engine::Testing::PinnedNames names;
    Engine::Testing::VirtualLoop loop;
    Engine::Testing::SntpResponder responder;
    auto deployment = std::make_shared<Engine::AppSettings>();
    deployment->Set(NtpHost, "localhost");
    deployment->Set(NtpPort, std::to_string(responder.Port()));

    auto container = Di::Container::Create();
    container->BindInstance(deployment);
    container->Bind<Services::RemoteConfig::IRemoteConfigService>().FromInstance(
        std::make_shared<Testing::FakeRemoteConfig>());
    container->Install<NtpInstaller>();
    container->Initialize();

    auto service = container->Resolve<NtpService>();
    // Equal pointers show that the interface and the concrete type lead to one object. Two objects
    // would each keep a time base of their own.
    EXPECT_EQ(container->Resolve<INtpService>().get(), service.get());
    Engine::Testing::AwaitResult(loop, service->Bootstrap());
    EXPECT_EQ(responder.RequestCount(), 1u);

    container->Dispose();  // the service stops listening to focus changes
    Engine::Application::SetFocus(false);
    // A live service asks again when the focus is lost. The frames give a request that was wrongly
    // started the chance to go out before the count is read.
    loop.RunFrames(3);
    EXPECT_EQ(responder.RequestCount(), 1u);
    Engine::Application::Reset();
}

TEST(NtpInstaller, SettingsComeFromTheDeploymentDefaultsAndRefuseImpossiblePorts) {
    Engine::AppSettings deployment;
    NtpSettings settings = NtpSettings::FromAppSettings(deployment);
    EXPECT_EQ(settings.NtpServer, deployment.GetString(NtpHost));
    EXPECT_EQ(settings.NtpPort, deployment.GetInt(NtpPort));
    // The valid range is 1 to 65535, so the first two values lie just outside its ends. Narrowed
    // to 16 bits before the check, 65536 would turn into 0 and -1 into 65535, which looks valid.
    for (const char* port : {"0", "65536", "-1"}) {
        deployment.Set(NtpPort, port);
        EXPECT_THROW(NtpSettings::FromAppSettings(deployment), System::ArgumentOutOfRangeException) << port;
    }
}

}  // namespace
