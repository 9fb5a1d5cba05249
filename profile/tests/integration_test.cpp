// The store against the stand-in user backend on a loopback port, signing in through the Play
// Games provider over the desktop platform: first run, saves, sign-in and binding, a profile that
// moves to a new device, and a restart.
#include <gmock/gmock.h>

#include <cstdio>
#include <string>

#include "engine/net/web_request.h"
#include "engine/storage/credential_store.h"
#include "engine/testing/temp_dir.h"
#include "sdk/play_games/desktop_play_games_platform.h"
#include "stand_ins/stand_in_server.h"
#include "store_test_support.h"

namespace ProfileTest {
namespace {

template <class T>
std::string Package(T value) {
    return Services::SavingService::SaveContainer<T>(std::move(value)).ToPackageText();
}

// Outlives the world, whose loop closes its kept-alive connections first.
struct StandInBackend {
    StorageTesting::TempDir folder;
    StandIns::StandInServer server{folder.Path(), 0};
    std::string origin = "http://127.0.0.1:" + std::to_string(server.Port());
};

class IntegrationTest : public StandInBackend, public StoreWorld {
  protected:
    IntegrationTest() {
        useScriptedProvider = false;
        // The Play Games provider bounds its waits in loop time; its code requests take real time.
        realPacedFrames = true;
        SetBackendUrl(origin + std::string(StandIns::UserBackendBasePath));
        Sdk::PlayGames::PlayGamesPlatform::SetInstance(
            std::make_shared<Sdk::PlayGames::DesktopPlayGamesPlatform>(
                "child-account", std::make_shared<Engine::MemoryCredentialStore>(),
                [url = origin] { return url; }));
    }
    ~IntegrationTest() override {
        // What the flows logged tells most about a failure here.
        if (HasFailure())
            for (const auto& entry : log.Entries()) std::fprintf(stderr, "log: %s\n", entry.message.c_str());
        Sdk::PlayGames::PlayGamesPlatform::SetInstance(nullptr);
    }

    // Another device: its own preferences and credentials, nothing composed yet.
    void NewDevice() {
        kernel->Stop();
        preferences = std::make_shared<Engine::MemoryPreferences>();
        credentials = std::make_shared<Engine::MemoryCredentialStore>();
        Engine::Preferences::SetInstance(preferences);
    }

    void AwaitRequests() {
        Settle([] { return Engine::Net::ActiveRequestCount() == 0; });
    }

    bool AnyLogContains(const std::string& text) const {
        for (const auto& entry : log.Entries())
            if (entry.message.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(IntegrationTest, FirstRunRegistersAndEveryLossOfFocusSavesOnTheDeviceAndUploads) {
    Start();
    Settle([&] { return Token().has_value(); });
    EXPECT_TRUE(BackendService::IsWellFormedToken(*Token()));

    Saving().GetPackage<int>("DEMO/STARS", 0)->SetItem(7);
    LoseFocus();
    EXPECT_EQ(DeviceProfile()["DEMO/STARS"], Package(7));
    EXPECT_GT(Engine::Net::ActiveRequestCount(), 0u) << "the upload runs on without blocking the frame";
    AwaitRequests();
    EXPECT_FALSE(log.Contains(Engine::LogType::Exception, "[Backend]"));
    EXPECT_EQ(Await(Store()->GetUserId()), Await(Store()->GetUserId()));
    EXPECT_FALSE(AnyLogContains(*Token()));
}

TEST_F(IntegrationTest, ThePlatformAccountCarriesTheProfileToANewDeviceWhereTheChildChooses) {
    Start();
    Saving().GetPackage<int>("DEMO/STARS", 0)->SetItem(7);
    const std::string platformId = Await(Store()->Authenticate());
    ASSERT_FALSE(platformId.empty());
    EXPECT_FALSE(Await(Store()->BindSocialPlatform()).empty());
    LoseFocus();
    AwaitRequests();

    for (const bool keepLocal : {false, true}) {
        SCOPED_TRACE(keepLocal);
        NewDevice();
        preferences->SetString("PlatformUserId", platformId);
        screens->keepLocal = keepLocal;
        const int asked = screens->saveSelections;
        Start();  // the start-up's remote check waits for the choice
        EXPECT_EQ(screens->saveSelections, asked + 1);
        EXPECT_EQ(screens->remote["DEMO/STARS"], Package(7));
        EXPECT_EQ(Saving().GetPackage<int>("DEMO/STARS", 1)->Item(), keepLocal ? 1 : 7);
        EXPECT_EQ(Saving().GetPackage<BackendService::AuthScreenState>("Auth/ShowScreen", {})->Item(),
                  BackendService::AuthScreenState::Complete)
            << "bound again";
        AwaitRequests();
    }
    for (const auto& secret : {std::string("\"code\""), std::string("$type"), *Token()})
        EXPECT_FALSE(AnyLogContains(secret)) << secret;
}

TEST_F(IntegrationTest, ARestartComposesNewServicesThatReadTheDeviceCopyAgain) {
    Start();
    auto before = Store();
    Saving().GetPackage<int>("DEMO/STARS", 0)->SetItem(9);
    LoseFocus();
    AwaitRequests();

    std::static_pointer_cast<Services::Backend::IBackendService>(before)->Restart();
    EXPECT_TRUE(log.Contains("[Auth] Restart"));
    loop.RunFrame();
    EXPECT_EQ(kernel->Generation(), 2);
    Start();
    EXPECT_NE(Store(), before);
    EXPECT_EQ(Saving().GetPackage<int>("DEMO/STARS", 0)->Item(), 9);
    // The old store is disposed: losing focus now saves through the new one only.
    before->GetPackage<int>("DEMO/STARS", 0)->SetItem(1);
    LoseFocus();
    AwaitRequests();
    EXPECT_EQ(DeviceProfile()["DEMO/STARS"], Package(9));
}

}  // namespace
}  // namespace ProfileTest
