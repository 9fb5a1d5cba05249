#pragma once
// The base of the profile store: the profile document with its device copy, and the client side
// of the user backend (the token, the one request routine and the calls the app makes).
//
// The profile is one JSON object: a property per save package holding the package text as a JSON
// string, plus "AppVersion" and "UpdateTime". Its device copy is the compact text of the document
// under "ProfileCache" in the preferences store.
//
// Every request ends within the request time limit (a time-out fails it), and the sign-in
// provider's share of a platform call within the sign-in limit, so that nothing on the account
// path can hold the start-up. The limits are real time: the peers they guard answer in real time.
// Nothing here logs a token, an auth document or a profile.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/net/web_request.h"
#include "engine/storage/preferences.h"
#include "json/value.h"
#include "profile/backend/i_backend_api.h"
#include "profile/social/i_social_provider.h"

namespace Game::BackendPlatform {

class BackendProvider : public std::enable_shared_from_this<BackendProvider> {
  public:
    static constexpr std::string_view AppVersionKey = "AppVersion";
    static constexpr std::string_view TimeKey = "UpdateTime";
    static constexpr std::string_view LocalCacheKey = "ProfileCache";
    // A device copy that cannot be read is kept, so that nothing is lost, under this key followed by
    // "." and the UTC time stamp; "ProfileCache.unreadable.keys" lists them, oldest first. The first
    // and the newest are kept, KeptUnreadableCopies in all.
    static constexpr std::string_view UnreadableCacheKey = "ProfileCache.unreadable";
    static constexpr std::size_t KeptUnreadableCopies = 4;
    static constexpr std::string_view ContentTypeJson = "application/json";
    static constexpr std::string_view ContentTypeAll = "*/*";
    struct TimeLimits {
        // A request's reply, and how long a caller waits for a registration in flight.
        std::chrono::milliseconds Request{10'000};
        std::chrono::milliseconds SignIn{30'000};
        // A registration's own request: a reply that comes after its callers stopped waiting still
        // gives this device its token, rather than leaving an account behind for a new try.
        std::chrono::milliseconds Registration{120'000};
        // Pauses between registrations that failed, doubling from the first to the last (loop
        // time).
        std::chrono::milliseconds FirstRegistrationRetry{5'000};
        std::chrono::milliseconds LastRegistrationRetry{300'000};
    };
    // What the device copy may hold, for its write and its read alike: a profile beyond it is not
    // written, so that every copy on the device reads back.
    static constexpr Json::Limits DeviceCopyLimits{};
    // The longest token taken from a registration reply.
    static constexpr std::size_t MaxTokenLength = 512;

    virtual ~BackendProvider() = default;
    BackendProvider(const BackendProvider&) = delete;
    BackendProvider& operator=(const BackendProvider&) = delete;

    // ---- the profile
    // The device copy as a new document; "{}" when absent. A copy that is no JSON object reads as
    // "{}": its text is kept aside (UnreadableCacheKey) and an error is logged.
    Json::Value CachedProfile();
    // Throws System::InvalidOperationException, writing nothing, when the text is beyond
    // DeviceCopyLimits: the previous copy stays.
    void SetCachedProfile(const Json::Value& profile);
    // "AppVersion" as text; none when absent.
    std::optional<std::string> ProfileVersion() const;
    void SetProfileVersion(std::string_view version);
    // The profile becomes the device copy.
    virtual void Initialize();
    // The last read of the device copy found it absent or unreadable.
    bool DeviceCopyWasMissing() const noexcept { return _deviceCopyMissing; }
    const Json::Value& UserData() const noexcept { return _userData; }

    // ---- the backend
    // Empty when the device has none.
    virtual std::string BackendAuthToken() = 0;
    virtual void SetBackendAuthToken(const std::string& token) = 0;
    virtual bool IsAuthenticated();
    // The profile bound to the platform account: the reply to the auth document when it is status
    // 200 with text (which must be a JSON object); none otherwise.
    virtual Async::Task<std::optional<Json::Value>> GetPlatformData();
    // The profile becomes the remote one; false when there is none.
    virtual Async::Task<bool> RestoreProfile();
    // The reply text to the auth document.
    virtual Async::Task<std::string> BindSocialPlatform();
    // Asks for a new token and stores it. Only a reply of the backend's token form counts (printable
    // ASCII without blanks, 1 to MaxTokenLength characters); any other reply fails the
    // registration and nothing is stored.
    virtual Async::Task<std::string> Register();
    // The upload half of a save: "UpdateTime" and the device copy are written again; with a token
    // the profile goes to the backend and the reply (a JSON object) is the result, without one the
    // profile itself is.
    virtual Async::Task<Json::Value> Save();
    // Fails with BackendRequestException when no reply arrives (also on time-out) or the reply has
    // an error status. Empty `contentType`, `accept` and `authorization` send no such header.
    virtual Async::Task<Engine::Net::WebRequestResult> MakeRequest(std::string url, std::string method,
                                                                   std::string body, std::string contentType,
                                                                   std::string accept,
                                                                   std::string authorization);

    static bool IsWellFormedToken(std::string_view text);

    const TimeLimits& GetTimeLimits() const noexcept { return _timeLimits; }
    void SetTimeLimits(TimeLimits limits) { _timeLimits = limits; }

  protected:
    BackendProvider(std::shared_ptr<Engine::IPreferences> preferences,
                    std::shared_ptr<SocialPlatforms::ISocialProvider> socialProvider);

    // The addresses; throws System::InvalidOperationException before the store has started.
    virtual const SocialPlatforms::Backend::IBackendApi& Api() const = 0;
    // Stamps "UpdateTime" with the current local date-time.
    void StampUpdateTime();
    // MakeRequest with a time limit of its own; every call goes through it, so a subclass that
    // answers in place of the network overrides this one.
    virtual Async::Task<Engine::Net::WebRequestResult> SendRequest(std::string url, std::string method,
                                                                   std::string body, std::string contentType,
                                                                   std::string accept,
                                                                   std::string authorization,
                                                                   std::chrono::milliseconds limit);
    // A new token from the backend, within the registration's time limit; nothing is stored.
    Async::Task<std::string> RequestToken();
    // Sends the provider's auth document to `url` as JSON, with the token.
    Async::Task<Engine::Net::WebRequestResult> SendAuthDocument(std::string url);
    // Posts the profile, indented, with `token`; the reply as a JSON object.
    Async::Task<Json::Value> UploadProfile(std::string token);

    Json::Value _userData = Json::Value::object();
    std::shared_ptr<Engine::IPreferences> _preferences;
    std::shared_ptr<SocialPlatforms::ISocialProvider> _socialProvider;
    // Cancelled when the store goes; every wait and request of its flows takes its token.
    Async::CancellationTokenSource _lifetime;
    TimeLimits _timeLimits;
    bool _deviceCopyMissing = false;

  private:
    static Async::Task<Engine::Net::WebRequestResult> SendAuthDocumentIfCurrent(
        std::shared_ptr<BackendProvider> self, std::string url, std::string body,
        Async::CancellationToken token);
};

}  // namespace Game::BackendPlatform
