// Reads outside text as the user backend's replies (the first byte picks the status and the
// device's session number): the platform profile through the provider's document parser, then,
// as a restored profile, through the migrations on an in-memory preferences store; the
// registration reply and the upload's reply. Failures are only the parser's and the request's
// own exceptions; the migrated device copy is a JSON object whose changed packages read as the
// types the app reads them as; the restored date reads back as the same instant; only a reply
// of the token form becomes the token; and the device copy a save writes reads back as the
// profile.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "customization/saved_types.h"
#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "engine/testing/virtual_loop.h"
#include "json/exceptions.h"
#include "json/guid.h"
#include "json/iso_date_time.h"
#include "profile/backend/backend_api.h"
#include "profile/backend/backend_provider.h"
#include "profile/backend/backend_request_exception.h"
#include "profile/migrations/concrette_migrations.h"
#include "profile/migrations/migrator.h"
#include "profile/saving/save_container.h"

namespace {

using Engine::Net::WebRequestResult;
using Game::BackendPlatform::BackendProvider;
using Game::BackendPlatform::BackendRequestException;

void CheckAt(bool condition, int line) {
    if (condition) return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}
// Names the failed check's line: clang 14 has no std::source_location.
#define Check(condition) CheckAt((condition), __LINE__)

class SignedIn final : public SocialPlatforms::ISocialProvider {
  public:
    Async::Task<std::optional<std::string>> GetUserId() override {
        return Async::FromResult(std::optional<std::string>("fuzz-player"));
    }
    Async::Task<WebRequestResult> ProcessWithServeAuthData(RequestCallback callback) override {
        return callback(R"({"serverAuthCode":"fuzz"})");
    }
};

// Every call gets the same reply, as the real request gives it for that status.
class Backend final : public BackendProvider {
  public:
    Backend(std::shared_ptr<Engine::IPreferences> preferences, long status, std::string reply)
        : BackendProvider(std::move(preferences), std::make_shared<SignedIn>()),
          _status(status),
          _reply(std::move(reply)) {}

    std::string BackendAuthToken() override { return _token; }
    void SetBackendAuthToken(const std::string& token) override { _token = token; }
    Async::Task<WebRequestResult> SendRequest(std::string url, std::string, std::string, std::string,
                                              std::string, std::string, std::chrono::milliseconds) override {
        WebRequestResult result;
        result.responseCode = _status;
        result.text = _reply;
        result.url = url;
        result.result =
            _status >= 400 ? Engine::Net::RequestResult::ProtocolError : Engine::Net::RequestResult::Success;
        if (!result.IsSuccess())
            return Async::FromException<WebRequestResult>(std::make_exception_ptr(
                BackendRequestException(url, result.responseCode, result.text, "HTTP error")));
        return Async::FromResult(std::move(result));
    }

  protected:
    const SocialPlatforms::Backend::IBackendApi& Api() const override { return _api; }

  private:
    long _status;
    std::string _reply;
    std::string _token;
    Services::Backend::BackendApi _api{"http://backend.invalid/api/v1/Users"};
};

template <class T>
void ReadsAs(const std::string& text) {
    (void)Services::SavingService::SaveContainer<T>::Read(text);
}

// The packages the migrations write, and the type the app reads each as.
const std::pair<std::string_view, std::function<void(const std::string&)>> kMigratedPackages[] = {
    {"CUSTOMIZATION_COLORS", ReadsAs<Game::Customization::ColorsByItem>},
    {"CUSTOMIZATION_OWNED_ITEMS_UNLOCK_TYPE", ReadsAs<Game::Customization::OwnedItemsUnlockTypes>},
    {"Slots/ProfileId", ReadsAs<System::Guid>},
    {"Slots/CustomizationSlots", ReadsAs<Game::Customization::SavedSlots>},
    {"UserOnBoarding/DO_NOT_SHOW_AFTER_UPDATE", ReadsAs<bool>},
};

void CheckMigrated(const Json::Value& restored, const Json::Value& migrated) {
    Check(migrated.is_object());
    for (const auto& [key, value] : migrated.items()) {
        const auto before = restored.find(key);
        if (before != restored.end() && *before == value) continue;
        bool known = false;
        for (const auto& [name, read] : kMigratedPackages) {
            if (name != key) continue;
            known = true;
            Check(value.is_string());
            read(value.get<std::string>());
        }
        Check(known);
    }
    // Only the empty-named property may go.
    for (const auto& [key, value] : restored.items()) Check(migrated.contains(key) || key.empty());
}

void CheckUpdateTime(const Json::Value& profile) {
    const auto found = profile.find(std::string(BackendProvider::TimeKey));
    if (found == profile.end() || !found->is_string()) return;
    const auto date = Json::TryParseIsoDateTime(found->get_ref<const std::string&>());
    if (!date) return;
    const auto again = Json::TryParseIsoDateTime(date->ToIsoString());
    Check(again && again->Kind() == date->Kind());
    Check(again->ToUniversalTime().Ticks() == date->ToUniversalTime().Ticks());
}

constexpr long kStatuses[] = {200, 201, 204, 500};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::Testing::VirtualLoop loop;
    static Engine::LogCapture log;  // keeps stderr quiet
    log.Clear();
    static const bool registered = (Game::Customization::RegisterSavedTypes(), true);
    (void)registered;
    if (size == 0) return 0;
    const long status = kStatuses[data[0] % std::size(kStatuses)];
    const int sessionNumber = (data[0] >> 2) % 4;
    auto preferences = std::make_shared<Engine::MemoryPreferences>();
    Engine::Preferences::SetInstance(preferences);
    preferences->SetInt(Migrations::ConcretteMigrations::Migration12082024::kSessionNumber, sessionNumber);
    auto backend = std::make_shared<Backend>(preferences, status,
                                             std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    backend->Initialize();

    auto restore = backend->RestoreProfile();
    Check(restore.IsCompleted());
    bool restored = false;
    try {
        restored = restore.GetResult();
    } catch (const Json::JsonException&) {
    } catch (const BackendRequestException&) {
    }
    if (restored) {
        const Json::Value remote = backend->UserData();
        Check(remote.is_object());
        backend->SetCachedProfile(remote);
        Migrations::Migrator::RunForRestoredProfile(backend->ProfileVersion().value_or(std::string()));
        backend->Initialize();
        Check(!preferences->HasKey(BackendProvider::UnreadableCacheKey));
        CheckMigrated(remote, backend->UserData());
        CheckUpdateTime(backend->UserData());
    }

    auto registration = backend->Register();
    Check(registration.IsCompleted());
    try {
        const std::string token = registration.GetResult();
        Check(BackendProvider::IsWellFormedToken(token) && backend->BackendAuthToken() == token);
    } catch (const BackendRequestException&) {
        Check(backend->BackendAuthToken().empty());
    }

    auto save = backend->Save();
    Check(save.IsCompleted());
    try {
        Check(save.GetResult().is_object());
    } catch (const Json::JsonException&) {
    } catch (const BackendRequestException&) {
    }
    Check(backend->CachedProfile() == backend->UserData());
    Engine::Preferences::SetInstance(nullptr);
    return 0;
}
