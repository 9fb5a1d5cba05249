// The account flows with scripted screens, a scripted sign-in provider and a scripted loopback
// backend: the remote check and the choice, the restore, the sign-in invitation, the platform id.
#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "customization/saved_types.h"
#include "profile/migrations/migrator.h"
#include "store_test_support.h"
#include "testing_peers/loopback_http_server.h"

namespace ProfileTest {
namespace {

using Engine::Testing::HttpReply;
using State = BackendService::AuthScreenState;
using ::testing::ElementsAre;

// Used by both the backend's routes and the device's registration, so each test begins on a device
// that already has an account.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// Gives the text that a package has inside a profile document. Tests use it to seed profiles and
// to compare what was stored or uploaded, so both sides go through the same serializer.
template <class T>
std::string Package(T value) {
    return Services::SavingService::SaveContainer<T>(std::move(value)).ToPackageText();
}

// The fixture prepares the backend and the device but does not start the store. Each test calls
// Start itself, after seeding the device copy, the remote profile and the answers of the screens.
class AccountFlowsTest : public StoreWorld {
  protected:
    AccountFlowsTest() {
        RouteAccountBackend(backend, Path(""), kToken);
        SetBackendUrl(backend.Url("/api/v1/Users"));
        RegisteredDevice(kToken);
        Store();  // registers the saved types
    }

    static std::string Path(const std::string& call) { return "/api/v1/Users" + call; }

    void StoreDeviceCopy(const Json::Value& profile) {
        preferences->SetString("ProfileCache", Json::Dump(profile));
    }
    void RemoteProfile(const Json::Value& profile) {
        backend.Route(Path("/google/get"), HttpReply::Text(200, Json::Dump(profile), "application/json"));
    }

    // Lists the requests in order of arrival with the common prefix cut off, so
    // "/api/v1/Users/google/get" is compared as "/google/get".
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& request : backend.Requests()) calls.push_back(request.path.substr(Path("").size()));
        return calls;
    }
    // Later matches overwrite earlier ones, so this is the body of the newest upload, or an empty
    // string when nothing was uploaded.
    std::string LastUpload() const {
        std::string body;
        for (const auto& request : backend.Requests())
            if (request.path == Path("/data")) body = request.body;
        return body;
    }

    // Gives Default when no state was saved, so a test that expects Show or Complete cannot pass
    // on an absent package.
    State ShowScreenState() { return Saving().GetPackage<State>("Auth/ShowScreen", State::Default)->Item(); }

    // A local profile saved at 15:04:05 local time and a remote one saved a day later.
    void TwoProfiles() {
        // One key is on both sides with different values, 1 and 30, and each side has a key that
        // the other lacks. That lets a test tell a replaced package from a kept one and from an
        // added one.
        StoreDeviceCopy({{"AppVersion", "1.4.0"},
                         {"UpdateTime", "2024-09-13T15:04:05+03:00"},
                         {"DEMO/STARS", Package(1)},
                         {"LOCAL/ONLY", Package(5)}});
        RemoteProfile({{"AppVersion", "1.4.0"},
                       {"UpdateTime", "2024-09-14T10:00:00+03:00"},
                       {"DEMO/STARS", Package(30)},
                       {"REMOTE/ONLY", Package(8)}});
    }

    Engine::Testing::LoopbackHttpServer backend;
};

// Two differing profiles are ready to be compared, so the lack of requests comes from the missing
// platform user id and not from a lack of data.
TEST_F(AccountFlowsTest, WithoutAPlatformUserIdTheStartMakesNoRemoteCheck) {
    TwoProfiles();
    Start();
    EXPECT_THAT(Calls(), ElementsAre());
    EXPECT_EQ(screens->saveSelections, 0);
}

TEST_F(AccountFlowsTest, NoRemoteProfileKeepsTheLocalOneAndBindsNothing) {
    Start();
    // Three ways to answer that there is no profile: no content, an empty body and an empty JSON
    // object. Each reply is queued for one request, and the calls below show that none of them
    // leads to a bind.
    for (const HttpReply& reply : {HttpReply{204}, HttpReply::Text(200, ""), HttpReply::Text(200, "{}")}) {
        SCOPED_TRACE(reply.body);
        backend.Enqueue(Path("/google/get"), reply);
        EXPECT_EQ(Await(Store()->CheckAndApplyRemoteData(true, true)), SavedProfileType::Local);
    }
    EXPECT_THAT(Calls(), ElementsAre("/google/get", "/google/get", "/google/get"));
    EXPECT_EQ(screens->saveSelections, 0);
}

TEST_F(AccountFlowsTest, TheSameSaveTimeBindsAgainWithoutAsking) {
    StoreDeviceCopy({{"UpdateTime", "2024-09-13T15:04:05+03:00"}, {"DEMO/STARS", Package(1)}});
    // 12:04:05Z is the same instant as 15:04:05+03:00, so the save times have to be compared as
    // instants and not as text. The star counts differ on purpose: different contents with equal
    // times must not open the selection.
    RemoteProfile({{"UpdateTime", "2024-09-13T12:04:05Z"}, {"DEMO/STARS", Package(30)}});
    Start();
    EXPECT_EQ(Await(Store()->CheckAndApplyRemoteData(true, true)), SavedProfileType::Local);
    // There is no "/data" between the two calls: with equal save times the account is bound again
    // without an upload.
    EXPECT_THAT(Calls(), ElementsAre("/google/get", "/google/bind"));
    EXPECT_EQ(screens->saveSelections, 0);
    EXPECT_EQ(ShowScreenState(), State::Complete);
}

TEST_F(AccountFlowsTest, KeepingTheLocalProfileSavesUploadsAndBinds) {
    TwoProfiles();
    screens->keepLocal = true;
    Start();
    // Taken before the check, so the test can see whether the container in use changes when the
    // local profile is kept.
    auto stars = Saving().GetPackage<int>("DEMO/STARS", 0);
    EXPECT_EQ(Await(Store()->CheckAndApplyRemoteData(true, true)), SavedProfileType::Local);

    EXPECT_EQ(screens->saveSelections, 1);
    // The selection receives both documents in full, including the key that only one side has.
    EXPECT_EQ(screens->local["LOCAL/ONLY"], Package(5));
    EXPECT_EQ(screens->remote["REMOTE/ONLY"], Package(8));
    // The order matters: the kept profile is uploaded before the account is bound.
    EXPECT_THAT(Calls(), ElementsAre("/google/get", "/data", "/google/bind"));
    EXPECT_EQ(stars->Item(), 1);
    // The choice is between whole profiles. Keeping the local one must not bring in packages from
    // the remote one.
    EXPECT_FALSE(DeviceProfile().contains("REMOTE/ONLY"));
    EXPECT_EQ(ShowScreenState(), State::Complete);
}

TEST_F(AccountFlowsTest, TakingTheRemoteProfileLoadsItIntoTheRunningServicesAndSavesIt) {
    TwoProfiles();
    // A remote package of a type outside the registry is refused.
    RemoteProfile({{"AppVersion", "1.4.0"},
                   {"UpdateTime", "2024-09-14T10:00:00+03:00"},
                   {"DEMO/STARS", Package(30)},
                   {"REMOTE/ONLY", Package(8)},
                   {"DEMO/COINS", R"({"$type":"System.Diagnostics.Process, System","StartInfo":"sh"})"}});
    screens->keepLocal = false;
    Start();
    auto stars = Saving().GetPackage<int>("DEMO/STARS", 0);
    auto localOnly = Saving().GetPackage<int>("LOCAL/ONLY", 0);
    // The local profile has no coins, so this container holds its default of 2. The value must
    // survive when the remote package of that name is refused.
    auto coins = Saving().GetPackage<int>("DEMO/COINS", 2);
    EXPECT_EQ(Await(Store()->CheckAndApplyRemoteData(true, true)), SavedProfileType::Remote);

    EXPECT_EQ(coins->Item(), 2);
    // The refusal is logged with the type name, and the other packages of the same profile are
    // still applied.
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "System.Diagnostics.Process"));

    EXPECT_EQ(stars->Item(), 30) << "a container handed out before holds the applied value";
    EXPECT_EQ(localOnly->Item(), 5) << "a package the remote profile lacks keeps its local value";
    // The saved profile joins both sides: 30 replaces the local 1, the remote-only 8 is added, and
    // the local-only 5 stays.
    auto saved = DeviceProfile();
    EXPECT_EQ(saved["DEMO/STARS"], Package(30));
    EXPECT_EQ(saved["REMOTE/ONLY"], Package(8));
    EXPECT_EQ(saved["LOCAL/ONLY"], Package(5));
    EXPECT_THAT(Calls(), ElementsAre("/google/get", "/data", "/google/bind"));
    // The upload has to carry the joined profile. The document as it was before the choice would
    // lack this key.
    EXPECT_EQ(Json::Parse(LastUpload())["REMOTE/ONLY"], Package(8));
}

TEST_F(AccountFlowsTest, ASaveSelectionThatCannotShowTheProfilesIsClosedAndTheCheckFails) {
    TwoProfiles();
    screens->failSetup = true;
    Start();
    auto check = Store()->CheckAndApplyRemoteData(true, true);
    // Settle is used in place of Await because the task is expected to fault. Its status and the
    // navigator are examined first, and GetResult rethrows only at the end.
    Settle([&] { return check.IsCompleted(); });
    EXPECT_EQ(check.Status(), Async::TaskStatus::Faulted);
    auto navigator = kernel->Project()->Container().ResolveId<Zorbin::Navigation::StackNavigator>(
        UI::NavigatorsIds::RootStackModals);
    // An empty stack shows that the screen whose setup failed was popped and does not stay on top
    // of the game.
    EXPECT_EQ(navigator->StackSize(), 0);
    EXPECT_THROW(check.GetResult(), std::runtime_error);
}

TEST_F(AccountFlowsTest, ARestoredProfileIsMigratedByItsOwnVersionInTheDevicesFirstSession) {
    // The running session and its stored number both say that this is the first session, so the
    // migrations below can only have become due through the version in the restored document.
    session->number = 1;
    preferences->SetInt("APP_SESSION/NUMBER", 1);
    Game::Customization::OwnedItems owned;
    owned.insert_or_assign("body_1", true);
    owned.insert_or_assign("hat_9", false);
    // The version stands inside other text, and 0.0.5 has to be read out of it. For that version
    // Migration13032024 is due and Migration03012024 is not, which the two preference checks below
    // tell apart.
    RemoteProfile({{"AppVersion", "release 0.0.5 (beta)"},
                   {"UpdateTime", "2024-09-01T10:00:00+03:00"},
                   {"CUSTOMIZATION_OWNED_ITEMS_LIST", Package(owned)},
                   {"DEMO/STARS", Package(30)}});
    Start();
    // Holds a container from before the restore, to show below that it is cut off from later
    // saves.
    auto before = Saving().GetPackage<int>("DEMO/STARS", 1);
    ASSERT_TRUE(Await(Store()->RestoreProfile()));

    const auto& restored = Store()->UserData();
    ASSERT_TRUE(restored.contains("CUSTOMIZATION_OWNED_ITEMS_UNLOCK_TYPE"))
        << "the migration to 0.0.9 ran on the restored document";
    // The device copy has to equal the document after migration, not the one that the backend
    // sent.
    EXPECT_EQ(Json::Parse(DeviceCopy()), restored);
    EXPECT_EQ(preferences->GetInt("Migrations.ConcretteMigrations.Migration03012024", 0), 0)
        << "not due for 0.0.5";
    EXPECT_EQ(preferences->GetInt("Migrations.ConcretteMigrations.Migration13032024", 0), 1);

    // The cache was emptied: old containers are no longer saved, new ones read the applied profile.
    before->SetItem(99);
    auto after = Saving().GetPackage<int>("DEMO/STARS", 1);
    // Compares the pointers: a successful restore hands out a new container for the same key.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Item(), 30);
    Store()->SaveLocally();
    EXPECT_EQ(DeviceProfile()["DEMO/STARS"], Package(30));
    EXPECT_THAT(Calls(), ElementsAre("/google/get")) << "nothing is uploaded by a restore";
}

TEST_F(AccountFlowsTest, AnEmptyRemoteDocumentIsNoProfileToRestore) {
    StoreDeviceCopy({{"DEMO/STARS", Package(1)}});
    RemoteProfile(Json::Value::object());
    Start();
    auto stars = Saving().GetPackage<int>("DEMO/STARS", 0);
    EXPECT_FALSE(Await(Store()->RestoreProfile()));
    EXPECT_EQ(Store()->UserData()["DEMO/STARS"], Package(1));
    // The same pointer comes back, unlike after a successful restore, so services that hold the
    // container are still connected to what gets saved.
    EXPECT_EQ(Saving().GetPackage<int>("DEMO/STARS", 0), stars) << "the package cache is kept";
}

TEST_F(AccountFlowsTest, ARestoredVersionThatNamesNoneCountsAsTheOldest) {
    RemoteProfile({{"AppVersion", "unknown"}, {"UpdateTime", "2024-09-01T10:00:00+03:00"}});
    Start();
    ASSERT_TRUE(Await(Store()->RestoreProfile()));
    // This migration is not due for 0.0.5, as the earlier test shows, so its run proves that
    // "unknown" is ranked below that version.
    EXPECT_EQ(preferences->GetInt("Migrations.ConcretteMigrations.Migration03012024", 0), 1)
        << "the oldest version has every migration due";
}

TEST_F(AccountFlowsTest, AStoredInvitationIsShownAtTheStartWhenTheLoginButtonIsOn) {
    struct Case {
        bool loginButton;
        std::optional<UI::Auth::AuthResult> result;
        int screens;
        State after;
    };
    // The two flags of AuthResult are HasError and ReloadRequired, in that order. With the button
    // off no screen opens and the invitation stays stored. A clean result completes it, and a
    // result with an error leaves it at Show, so it can come up again.
    const std::vector<Case> cases = {
        {false, std::nullopt, 0, State::Show},
        {true, UI::Auth::AuthResult{false, false}, 1, State::Complete},
        {true, UI::Auth::AuthResult{true, false}, 1, State::Show},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screens);
        StoreDeviceCopy({{"Auth/ShowScreen", Package(State::Show)}});
        // Has to be set before Start, because the decision about the invitation is made during the
        // start.
        remoteConfig->values["showLoginButton"] =
            Services::RemoteConfig::ParameterVariant(Json::Value(c.loginButton));
        screens->authResult = c.result;
        // The scripted screens are shared by the cases, so the counter must return to zero before
        // each start.
        screens->authScreens = 0;
        Start();
        EXPECT_EQ(screens->authScreens, c.screens);
        EXPECT_EQ(ShowScreenState(), c.after);
        // Ends this run so that the next case goes through a full start with its own stored state.
        kernel->Stop();
    }
}

TEST_F(AccountFlowsTest, AStoredInvitationWhoseScreenIsMissingOrFailsDoesNotHoldTheStart) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "no sign-in template" : "the screen fails");
        log.Clear();
        StoreDeviceCopy({{"Auth/ShowScreen", Package(State::Show)}});
        if (missing) {
            kernel->Stop();
            // Leaves the save-selection template as the only one, so there is no sign-in screen to
            // open.
            modalsInstaller->Settings().ScreensPrefabs = {
                Zorbin::Navigation::MakeScreenTemplate<ScriptedSaveSelectionScreen>(
                    "Screens/SaveSelectionScreen")};
        }
        screens->failAuth = !missing;
        Start();
        // Both causes end in the same log line, and reaching it at all shows that Start returned.
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Auth] The sign-in invitation could not be shown"));
        EXPECT_EQ(ShowScreenState(), State::Show) << "still pending for a later start";
        kernel->Stop();
    }
}

TEST_F(AccountFlowsTest, AnInvitationThatTookARemoteProfileRestartsWhenAsked) {
    // No error, but a reload is required, as after a remote profile was taken.
    screens->authResult = UI::Auth::AuthResult{false, true};
    Start();
    Await(Store()->ShowAuthInvitation(true));
    EXPECT_TRUE(log.Contains("[Auth] result has error False reload required True reload on previous True"));
    EXPECT_TRUE(log.Contains("[Auth] Scene will be reloaded"));
    EXPECT_EQ(ShowScreenState(), State::Complete);
    // The restart is pending and has not yet run when the flow ends, so the state above could
    // still be read from the same kernel.
    EXPECT_TRUE(kernel->IsRestartPending());
}

// ---- a device copy lost on a device that holds a token

class LostDeviceCopyTest : public AccountFlowsTest {
  protected:
    // By default the backend holds a good copy with 30 stars. Tests that need another answer set
    // their own route after this one.
    LostDeviceCopyTest() {
        RemoteProfile({{"AppVersion", "1.4.0"},
                       {"UpdateTime", "2024-09-01T10:00:00+03:00"},
                       {"DEMO/STARS", Package(30)}});
    }
    // The uploads from the `from`th request on.
    std::vector<Json::Value> UploadsSince(std::size_t from) const {
        std::vector<Json::Value> uploads;
        // One copy of the list serves the whole loop, so the bound and the entries agree.
        const auto requests = backend.Requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            if (requests[i].path == Path("/data")) uploads.push_back(Json::Parse(requests[i].body));
        return uploads;
    }
};

TEST_F(LostDeviceCopyTest, TheBackendsCopyIsRestoredBeforeAnythingIsUploaded) {
    // Builds well-formed JSON with 80 nested arrays inside an object. Its syntax is correct, so
    // only its depth can make it unreadable.
    std::string tooDeep = "{\"a\":";
    for (int i = 0; i < 80; ++i) tooDeep += "[";
    for (int i = 0; i < 80; ++i) tooDeep += "]";
    tooDeep += "}";
    // The preferences store moved aside (nothing left), or a device copy that cannot be read.
    const std::vector<std::optional<std::string>> damage = {std::nullopt, std::string("[1,2]"),
                                                            std::string("\x01\x02garbage"), tooDeep};
    // The damaged copies differ in kind: none at all, valid JSON that is not an object, bytes that
    // are not JSON, and nesting that is too deep. Each one must lead to the same restore.
    for (const auto& copy : damage) {
        SCOPED_TRACE(copy ? copy->substr(0, 12) : "no device copy");
        // Also removes the good copy that the round before has saved; otherwise the missing copy
        // would be tested only once.
        preferences->DeleteAll();
        if (copy) preferences->SetString("ProfileCache", *copy);
        // The request list grows over all rounds, so this round's uploads are counted from this
        // index.
        const std::size_t before = backend.RequestCount();
        // Created before the start with the default 0, so the 30 below can only come from the
        // restore writing into this same container.
        auto early = Saving().GetPackage<int>("DEMO/STARS", 0);
        Start();
        EXPECT_EQ(early->Item(), 30) << "a container handed out before holds the restored value";
        EXPECT_EQ(Saving().GetPackage<int>("DEMO/STARS", 0)->Item(), 30);
        EXPECT_EQ(DeviceProfile()["DEMO/STARS"], Package(30));
        // A start that restores must not upload, since the damaged device state could then replace
        // the backend's copy.
        EXPECT_TRUE(UploadsSince(before).empty());

        // Losing focus sets off an upload. The wait is needed because the request arrives later,
        // and front() would fail on an empty list.
        LoseFocus();
        Settle([&] { return !UploadsSince(before).empty(); });
        EXPECT_EQ(UploadsSince(before).front()["DEMO/STARS"], Package(30));
        // Once the copy is applied no restore may remain due, or the next start would fetch again.
        EXPECT_FALSE(preferences->HasKey("ProfileCache.restorePending"));
        EXPECT_EQ(Token(), kToken);
        kernel->Stop();
    }
}

TEST_F(LostDeviceCopyTest, NothingIsUploadedUntilTheBackendsCopyCouldBeFetchedAlsoAfterARestart) {
    preferences->DeleteKey("ProfileCache");
    // A 503 does not say whether a copy exists, so uploads have to wait. The 204 of the next test
    // does say so and lets the device go on.
    backend.Route(Path("/google/get"), HttpReply::Text(503, "busy"));
    Start();
    Saving().GetPackage<int>("DEMO/STARS", 0)->SetItem(1);
    Await(Store()->Save());
    EXPECT_THAT(Calls(), ElementsAre("/google/get", "/google/get")) << "tried again at the save; no upload";
    EXPECT_EQ(DeviceProfile()["DEMO/STARS"], Package(1)) << "the device copy is written all the same";
    kernel->Stop();

    // The next start finds a readable device copy, but the restore is still due.
    RemoteProfile({{"UpdateTime", "2024-09-01T10:00:00+03:00"}, {"DEMO/STARS", Package(30)}});
    Start();
    // The result is 30 and not the 1 that the device saved in the meantime: a restore still due
    // wins over a readable device copy.
    EXPECT_EQ(Saving().GetPackage<int>("DEMO/STARS", 0)->Item(), 30);
    Await(Store()->Save());
    // Counted from the first request of the test, so this also proves that the blocked save before
    // the restart sent nothing.
    EXPECT_EQ(UploadsSince(0).size(), 1u);
    EXPECT_EQ(UploadsSince(0).front()["DEMO/STARS"], Package(30));
}

TEST_F(LostDeviceCopyTest, WithoutACopyOnTheBackendTheAccountIsKeptAsideAndTheDeviceRegistersAnew) {
    preferences->DeleteKey("ProfileCache");
    // Differs from the token that the backend gives out, so the new registration can be told from
    // the old account.
    credentials->Set("BackendAuthToken", "old-token");
    backend.Route(Path("/google/get"), HttpReply{204});
    Start();
    // The new registration can finish after Start has returned. Saving earlier could still find
    // the old token in place.
    Settle([&] { return Token() == kToken; });
    Await(Store()->Save());
    const auto requests = backend.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().path, Path("/data"));
    EXPECT_EQ(requests.back().Header("Authorization"), kToken) << "the old account is not written";
    // The entry is a JSON array of credential names, each leading to a token that was kept aside.
    // With the "[]" default a missing entry fails the size check below and does not throw here.
    auto kept = Json::Parse(credentials->Get("BackendAuthToken.unrestored.keys").value_or("[]"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(credentials->Get(kept[0].get<std::string>()), "old-token");
}

TEST_F(AccountFlowsTest, AuthenticateKeepsThePlatformUserIdAndHandsItToAnalytics) {
    Start();
    EXPECT_EQ(Await(Store()->Authenticate()), "player-1");
    EXPECT_EQ(preferences->GetString("PlatformUserId"), "player-1");
    // From here on the provider answers without an id, so the next call has to fall back on the
    // stored one.
    provider->userId.reset();
    EXPECT_EQ(Await(Store()->Authenticate()), "player-1")
        << "the earlier id stays when the provider gives none";
    // One entry after two calls: falling back on the stored id does not report it to analytics
    // again.
    EXPECT_THAT(analytics->userIds, ElementsAre("player-1"));
}

TEST_F(AccountFlowsTest, AuthenticateAnswersWithTheStoredIdWhenThePlatformIsSilent) {
    // Shortens the wait for the silent provider to 50 ms, so the fallback is reached quickly.
    timeLimits.SignIn = std::chrono::milliseconds(50);
    Start();
    preferences->SetString("PlatformUserId", "player-0");
    provider->silent = true;
    EXPECT_EQ(Await(Store()->Authenticate()), "player-0");
    // The id came from the preferences and not from the platform, so analytics hears nothing of
    // it.
    EXPECT_TRUE(analytics->userIds.empty());
}

}  // namespace
}  // namespace ProfileTest
