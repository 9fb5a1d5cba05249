// The first-launch date: taken at the first read, kept in the profile, unchanged after restarts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_info/app_info_service.h"
#include "engine/wall_clock.h"
#include "profile/testing/text_saving_service.h"

using Services::AppInfo::AppInfoService;
using Services::SavingService::Testing::TextSavingService;

namespace {

// Runs the service on a wall clock that the tests set and move by hand, so the dates can be
// compared exactly. Launch plays a process start: it puts a new store and a new service over the
// same texts, so a date that outlives a launch has come through those texts. A test must therefore
// launch before it uses the service, and the destructor resets the clock so that later tests do
// not inherit it.
class AppInfoServiceTest : public ::testing::Test {
  protected:
    AppInfoServiceTest() { Engine::WallClock::SetForTests(kStart, System::TimeSpan::FromHours(3)); }
    ~AppInfoServiceTest() override { Engine::WallClock::Reset(); }

    // A new process: a store over the saved texts and a new service.
    void Launch() {
        store = std::make_shared<TextSavingService>(texts);
        service = std::make_shared<AppInfoService>(store);
    }
    static void Wait(double hours) { Engine::WallClock::Advance(System::TimeSpan::FromHours(hours)); }

    static inline const System::DateTime kStart{2026, 3, 10, 9, 0, 0, 0, System::DateTimeKind::Utc};
    std::shared_ptr<TextSavingService::Texts> texts = std::make_shared<TextSavingService::Texts>();
    std::shared_ptr<TextSavingService> store;
    std::shared_ptr<AppInfoService> service;
};

TEST_F(AppInfoServiceTest, FirstLaunchTakesTheFirstReadAndKeepsItAcrossRestarts) {
    Launch();
    Wait(1);  // the service exists an hour before anything asks
    const System::DateTime firstRead = System::DateTime::Now();
    EXPECT_EQ(service->InstallDate(), firstRead);
    Wait(2);
    EXPECT_EQ(service->InstallDate(), firstRead);
    // The next Launch drops this store and reads the texts, so the date has to be written to them
    // first.
    store->Save();

    // The clock now stands at 12:00 UTC on 12 March, 50 hours past the first read at 10:00 on 10
    // March, so a date taken anew would differ.
    Wait(48);
    Launch();
    EXPECT_EQ(service->InstallDate(), firstRead);
    EXPECT_EQ(service->InstallDate().Kind(), System::DateTimeKind::Local);
}

TEST_F(AppInfoServiceTest, ARestoredProfileYieldsItsStoredDate) {
    // Put into the texts before Launch, and earlier than kStart, so it cannot be mistaken for a
    // reading of the clock.
    const System::DateTime restored = System::DateTime(2025, 1, 2, 3, 4, 5, 0, System::DateTimeKind::Local);
    (*texts)[AppInfoService::FirstDateKey] =
        Services::SavingService::SaveContainer<System::DateTime>(restored).ToPackageText();
    Launch();
    EXPECT_EQ(service->InstallDate(), restored);
}

TEST_F(AppInfoServiceTest, AKeyHeldWithAnotherTypeIsAnErrorNamingTheKey) {
    Launch();
    // This first read claims the key as an int, so the service's own read of it as a date meets
    // the wrong type.
    store->GetPackage<int>(AppInfoService::FirstDateKey, 0);
    try {
        service->InstallDate();
        FAIL() << "expected an exception";
    } catch (const System::InvalidOperationException& error) {
        EXPECT_NE(std::string(error.what()).find("APP_INFO/FIRST_DATE"), std::string::npos);
    }
}

}  // namespace
