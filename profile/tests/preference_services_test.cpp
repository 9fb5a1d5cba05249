// The device-only saving and sign-in services over an in-memory preferences store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "di/container.h"
#include "di/signal_bus.h"
#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "engine/storage/preferences.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/utils/persistent/persistent_dictionaries.h"
#include "profile/saving/saving_service.h"
#include "profile/saving/saving_service_installer.h"
#include "profile/social/social_service.h"
#include "profile/social/social_service_installer.h"

using Services::AppState::AppStateChangeSignal;
using Services::SavingService::ISavingService;
using Services::SavingService::SaveContainer;

namespace {

// The store belongs to the fixture and outlives each container, so calling Start again plays a
// restart of the app: packages in memory are gone and only what was saved comes back.
class PreferenceServicesTest : public ::testing::Test {
  protected:
    PreferenceServicesTest() { Engine::Preferences::SetInstance(preferences); }
    ~PreferenceServicesTest() override {
        // The services are disposed while the store is still installed, in case they use it on
        // their way out.
        if (container) container->Dispose();
        Engine::Preferences::SetInstance(nullptr);
    }

    // A fresh composition over the same store, as at the next start of the app.
    std::shared_ptr<ISavingService> Start() {
        // The old composition goes first, so two saving services do not work over the same store
        // and answer the same focus signal.
        if (container) container->Dispose();
        container = Di::Container::Create();
        Di::SignalBusInstaller::Install(*container);
        // Firing the signal then does not depend on a service having subscribed to it.
        container->DeclareSignal<AppStateChangeSignal>().OptionalSubscriber();
        container->Install<Services::SavingService::SavingServiceInstaller>();
        container->Initialize();
        return container->Resolve<ISavingService>();
    }
    // The false stands for focus lost, the change that makes the service save. Saving is done by
    // the time Fire returns, since the tests read the store right after it.
    void LoseFocus() { container->Resolve<Di::SignalBus>()->Fire(AppStateChangeSignal{false}); }
    std::string Stored(const std::string& key) const {
        // The default tells a key that was never stored from one stored with an empty text.
        return preferences->GetString("savedKeys/" + key, "(none)");
    }
    void Store(const std::string& key, const std::string& text) {
        // Goes through the dictionary because it also keeps a list of its keys; a plain SetString
        // would leave the key out of that list.
        Utils::Persistent::PersistentStringDictionary("savedKeys", preferences).Set(key, text);
    }
    static std::string PackageText(int value) { return SaveContainer<int>(value).ToPackageText(); }

    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    std::shared_ptr<Di::Container> container;
    Engine::LogCapture log;
};

TEST_F(PreferenceServicesTest, ANewKeyStartsFromItsInitialValueAndStaysOnePackage) {
    auto saving = Start();
    int beforeSave = 0;
    saving->OnBeforeSave().AddListener([&] { ++beforeSave; });

    auto stars = saving->GetPackage<int>("DEMO/STARS", 3);
    ASSERT_TRUE(stars);
    EXPECT_EQ(stars->Item(), 3);
    stars->SetItem(5);
    // The initial value 0 is ignored, as the key already has a container. Both callers share it,
    // so a change by one is seen by the other.
    auto again = saving->GetPackage<int>("DEMO/STARS", 0);
    EXPECT_EQ(again.get(), stars.get());
    EXPECT_EQ(again->Item(), 5);
    EXPECT_EQ(saving->GetPackage<std::string>("DEMO/STARS", ""), nullptr) << "one key, one value type";

    container->Resolve<Di::SignalBus>()->Fire(AppStateChangeSignal{true});
    EXPECT_EQ(Stored("DEMO/STARS"), "(none)") << "only a loss of focus saves";
    LoseFocus();
    EXPECT_EQ(Stored("DEMO/STARS"), PackageText(5));
    // Gaining focus did not raise the event either, or the count would be 2.
    EXPECT_EQ(beforeSave, 1);

    // The new composition knows nothing of the old container, so 5 can only come from the store; 3
    // would mean it was lost.
    EXPECT_EQ(Start()->GetPackage<int>("DEMO/STARS", 3)->Item(), 5);
}

TEST_F(PreferenceServicesTest, AStoredTextThatIsNoJsonIsNoValueUntilReset) {
    Store("DEMO/BROKEN", "{\"$type\": ");
    Store("DEMO/UNASKED", PackageText(7));
    auto saving = Start();
    // Loading reports the broken text as a warning and goes on; it is not an error and does not
    // throw.
    saving->Bootstrap().GetResult();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "DEMO/BROKEN"));
    EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());

    // The answer is null and not the initial value 1, so a caller has to check it. With no
    // container for the key, the next save has nothing to write over the stored text.
    EXPECT_EQ(saving->GetPackage<int>("DEMO/BROKEN", 1), nullptr);
    LoseFocus();
    EXPECT_EQ(Stored("DEMO/BROKEN"), "{\"$type\": ") << "kept as it was, not overwritten";
    // A package nobody asked for survives the save as well.
    EXPECT_EQ(Stored("DEMO/UNASKED"), PackageText(7));

    // A reset does not need the old text to be readable. It creates the container that later
    // requests share, and from then on the key is saved normally.
    auto reset = saving->ResetPackage<int>("DEMO/BROKEN", 9);
    EXPECT_EQ(saving->GetPackage<int>("DEMO/BROKEN", 1).get(), reset.get());
    LoseFocus();
    EXPECT_EQ(Stored("DEMO/BROKEN"), PackageText(9));
    auto restarted = Start();
    EXPECT_EQ(restarted->GetPackage<int>("DEMO/BROKEN", 1)->Item(), 9);
    EXPECT_EQ(restarted->GetPackage<int>("DEMO/UNASKED", 1)->Item(), 7);
}

TEST_F(PreferenceServicesTest, AStoredPackageOfAnotherTypeIsNoValueAndStaysStored) {
    Store("DEMO/STARS", PackageText(4));
    auto saving = Start();
    EXPECT_EQ(saving->GetPackage<std::string>("DEMO/STARS", "none"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Error key: DEMO/STARS:"));
    // Asking again gives the same refusal: the first failure left no container behind under this
    // key.
    EXPECT_EQ(saving->GetPackage<std::string>("DEMO/STARS", "none"), nullptr);
    LoseFocus();
    EXPECT_EQ(Stored("DEMO/STARS"), PackageText(4));
}

TEST_F(PreferenceServicesTest, APackageThatCannotBeSavedKeepsItsStoredTextAndTheOthersAreSaved) {
    Store("DEMO/UNWRITABLE", PackageText(1));
    auto saving = Start();
    // No type name is registered for it, so its text cannot be written.
    struct Unregistered {
        int value = 0;
    };
    // The stored package holds an int, so it cannot be read as this type.
    EXPECT_EQ(saving->GetPackage<Unregistered>("DEMO/UNWRITABLE", {}), nullptr);
    // Creates a container all the same, so the coming save does try to write this key and fails.
    saving->ResetPackage<Unregistered>("DEMO/UNWRITABLE", Unregistered{2});
    // The stored key list is comma-separated: such a key cannot be stored.
    saving->GetPackage<int>("A,B", 3);
    saving->GetPackage<int>("DEMO/STARS", 4);
    // One save meets two packages it cannot store and one it can. Each failure is logged and
    // passed over, so DEMO/STARS must still arrive.
    LoseFocus();

    EXPECT_EQ(Stored("DEMO/UNWRITABLE"), PackageText(1));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "DEMO/UNWRITABLE"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "A,B"));
    EXPECT_EQ(Stored("DEMO/STARS"), PackageText(4));
    EXPECT_EQ(Start()->GetPackage<int>("DEMO/STARS", 0)->Item(), 4);
}

TEST_F(PreferenceServicesTest, TheSocialServiceAnswersWithTheStoredPlatformId) {
    // Built by hand because Start installs only the saving service. Keeping it in the member lets
    // the fixture dispose it.
    container = Di::Container::Create();
    // Analytics is a null instance, so signing in has to work without it.
    container->Bind<Services::Analytics::IAnalyticsService>().FromInstance(nullptr);
    container->Install<Services::Social::SocialServiceInstaller>();
    container->Initialize();
    auto social = container->Resolve<Services::Social::SocialService>();
    // Both types must resolve to one object, or the signed-in state seen through one would be
    // missing from the other.
    EXPECT_EQ(container->Resolve<Services::Social::ISocialService>().get(), social.get());

    // With no id stored, signing in completes with an empty id instead of failing, and the user
    // does not count as authenticated.
    EXPECT_EQ(social->Authenticate().GetResult(), "");
    EXPECT_FALSE(social->IsAuthenticated());
    preferences->SetString("PlatformUserId", "g42");
    // The id is looked up on each call, so one stored after the start is found without a new
    // container.
    EXPECT_EQ(social->Authenticate().GetResult(), "g42");
    EXPECT_TRUE(social->IsAuthenticated());
}

}  // namespace
