// The sign-in providers over a scripted platform, on a virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/testing/failure_of.h"
#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "engine/testing/virtual_loop.h"
#include "profile/social/game_center_provider.h"
#include "profile/social/mock_provider.h"
#include "profile/social/play_games_provider.h"
#include "sdk/play_games/scripted_play_games_platform.h"

using namespace SocialPlatforms;
using Engine::Net::RequestResult;
using Engine::Net::WebRequestResult;
using Sdk::PlayGames::SignInStatus;

namespace {

using Async::Testing::FailureOf;

// Members are built before the constructor body runs, so the provider already exists when the
// scripted platform is installed; it has to look the instance up when it is used. The instance is
// shared by the process, so the destructor clears it for the next test.
class ProvidersTest : public ::testing::Test {
  protected:
    ProvidersTest() { Sdk::PlayGames::PlayGamesPlatform::SetInstance(platform); }
    ~ProvidersTest() override { Sdk::PlayGames::PlayGamesPlatform::SetInstance(nullptr); }

    // Records the body and answers with a reply of its own.
    ISocialProvider::RequestCallback Sender() {
        return [this](std::string body) {
            bodies.push_back(std::move(body));
            WebRequestResult reply;
            reply.result = RequestResult::Success;
            // A 201 with the text "sent" is easily told from a default reply, so a test can see
            // that the callback's own answer came back.
            reply.responseCode = 201;
            reply.text = "sent";
            return Async::FromResult(reply);
        };
    }
    // Looks for a fragment in entries of any level. The tests use it to show that codes and auth
    // documents stay out of the log, where matching one whole message would miss a leak inside
    // another.
    bool LogMentions(const std::string& fragment) const {
        for (const auto& entry : log.Entries())
            if (entry.message.find(fragment) != std::string::npos) return true;
        return false;
    }

    Engine::Testing::VirtualLoop loop;
    Engine::LogCapture log;
    std::shared_ptr<Sdk::Testing::ScriptedPlayGamesPlatform> platform =
        std::make_shared<Sdk::Testing::ScriptedPlayGamesPlatform>();
    PlayGamesProvider provider;
    std::vector<std::string> bodies;
};

// Both ways to use the provider must stop at a failed sign-in: GetUserId completes with no id,
// while ProcessWithServeAuthData fails its task before it asks for a server code or calls the
// sender.
TEST_F(ProvidersTest, AFailedSignInGivesNoIdAndNoAuthDocument) {
    for (auto [status, name] : {std::pair{SignInStatus::Canceled, "Canceled"},
                                std::pair{SignInStatus::InternalError, "InternalError"}}) {
        platform->SetSignInStatus(status);
        // Cleared so that the message found below belongs to this status and not to the previous
        // round.
        log.Clear();
        auto userId = provider.GetUserId();
        ASSERT_TRUE(userId.IsCompleted());
        EXPECT_EQ(userId.GetResult(), std::nullopt);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                                 std::string("Google Play sign-ing completed with status= ") + name));

        auto sent = provider.ProcessWithServeAuthData(Sender());
        EXPECT_EQ(FailureOf(sent), "Could not retrieve GooglePlayGames id") << name;
    }
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ(platform->CountOf("RequestServerSideAccess(true)"), 0u);
    EXPECT_EQ(platform->Calls().front(), "SetDebugLogEnabled(true)");
    // Two statuses with two sign-ins each, one from GetUserId and one from
    // ProcessWithServeAuthData, make four.
    EXPECT_EQ(platform->CountOf("Activate"), 4u) << "activated at every sign-in";
}

// The complete call list is compared, so it also proves that a signed-in user causes no Activate
// or Authenticate. Two queued codes show that each request fetches its own code and does not reuse
// the first.
TEST_F(ProvidersTest, ASignedInUserGoesStraightToAFreshCodeAndTheCallersRequestComesBack) {
    platform->SetSignedIn("g42");
    platform->QueueServerAuthCode("first-code");
    platform->QueueServerAuthCode("second-code");

    auto sent = provider.ProcessWithServeAuthData(Sender());
    ASSERT_TRUE(sent.IsCompleted());
    EXPECT_EQ(sent.GetResult().responseCode, 201);
    EXPECT_EQ(sent.GetResult().text, "sent");
    provider.ProcessWithServeAuthData(Sender()).GetResult();

    EXPECT_EQ(bodies, (std::vector<std::string>{"{\n  \"code\": \"first-code\"\n}",
                                                "{\n  \"code\": \"second-code\"\n}"}));
    EXPECT_EQ(platform->Calls(),
              (std::vector<std::string>{"RequestServerSideAccess(true)", "RequestServerSideAccess(true)"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[Auth] server auth code received"));
    EXPECT_FALSE(LogMentions("first-code"));
}

TEST_F(ProvidersTest, ASignInOnTheWayGivesTheUserAndThenTheCode) {
    // SetUserId names the user a sign-in will yield but, unlike SetSignedIn, leaves the platform
    // signed out, so GetUserId has to authenticate.
    platform->SetUserId("g7");
    auto userId = provider.GetUserId();
    EXPECT_EQ(userId.GetResult(), std::optional<std::string>("g7"));
    // Signing out makes the next request authenticate again, which gives the count of two below.
    platform->SignOut();

    provider.ProcessWithServeAuthData(Sender()).GetResult();
    EXPECT_EQ(platform->CountOf("Authenticate"), 2u);
    EXPECT_EQ(bodies.size(), 1u);
}

// An empty code is treated like one that never came: the task fails with the auth data message,
// not the id message, because the sign-in itself succeeded.
TEST_F(ProvidersTest, AnEmptyCodeFailsBeforeAnythingIsSent) {
    platform->SetSignedIn("g42");
    platform->SetServerAuthCode("");
    EXPECT_EQ(FailureOf(provider.ProcessWithServeAuthData(Sender())), "Could not retrieve auth data");
    EXPECT_TRUE(bodies.empty());
}

// The exact exception type is checked, so wrapping the caller's error in one of the provider's own
// would break this test.
TEST_F(ProvidersTest, TheCallersFailurePassesThroughUnchanged) {
    platform->SetSignedIn("g42");
    auto sent = provider.ProcessWithServeAuthData([](std::string) -> Async::Task<WebRequestResult> {
        return Async::FromException<WebRequestResult>(
            std::make_exception_ptr(std::out_of_range("backend gone")));
    });
    EXPECT_THROW(sent.GetResult(), std::out_of_range);
}

TEST_F(ProvidersTest, APlatformThatNeverAnswersIsGivenUpAfterTheTimeOut) {
    platform->SetHoldSignIn(true);
    auto userId = provider.GetUserId();
    // With the limit of 30 s that the log text names, the clock stops at 29 s, still pending, and
    // the next 1.5 s take it to 30.5 s, past the limit.
    loop.RunFor(PlayGamesProvider::AuthTimeout.count() - 1.0);
    EXPECT_FALSE(userId.IsCompleted());
    loop.RunFor(1.5);
    ASSERT_TRUE(userId.IsCompleted());
    EXPECT_EQ(userId.GetResult(), std::nullopt);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error, "[Auth] Google Play sign-in did not answer within 30 s"));
    platform->CompleteSignIn();  // a late answer is dropped

    // The late answer still left the user signed in on the platform, so this request gets past the
    // sign-in and waits for the code, which has a time limit and a message of its own.
    platform->SetHoldCodes(true);
    auto sent = provider.ProcessWithServeAuthData(Sender());
    loop.RunFor(PlayGamesProvider::AuthTimeout.count() + 0.5);
    EXPECT_EQ(FailureOf(sent), "Could not retrieve auth data");
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error, "[Auth] the server auth code did not arrive within 30 s"));
    // A code that arrives after the task has failed must not start the caller's request.
    platform->DeliverCode();
    EXPECT_TRUE(bodies.empty());
}

TEST_F(ProvidersTest, AnAnswerInTimeStopsTheClock) {
    platform->SetHoldSignIn(true);
    auto userId = provider.GetUserId();
    loop.RunFor(10);
    platform->CompleteSignIn();
    ASSERT_TRUE(userId.IsCompleted());
    // The answer came at 10 s; running on to 40 s passes the moment the limit would have struck,
    // so a timer left running would show up as an error in the log.
    loop.RunFor(PlayGamesProvider::AuthTimeout.count());
    EXPECT_TRUE(userId.GetResult().has_value());
    EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());
}

TEST_F(ProvidersTest, GameCenterHasNothingToOfferHere) {
    GameCenterProvider gameCenter;
    EXPECT_EQ(gameCenter.GetUserId().GetResult(), std::nullopt);
    EXPECT_EQ(FailureOf(gameCenter.ProcessWithServeAuthData(Sender())), "Could not retrieve auth data");
    EXPECT_TRUE(bodies.empty());

    // The body is compared as text, which fixes the order of the members, the compact form and the
    // timestamp as a number. The third field, "Ada", does not appear in it.
    GameCenterAuth auth{"player", "app.bundle", "Ada",        "https://keys.example/k",
                        "sig",    "salt",       1700000000000};
    EXPECT_EQ(ToRequestBody(auth),
              R"({"Timestamp":1700000000000,"BundleId":"app.bundle","PlayerId":"player",)"
              R"("Signature":"sig","Salt":"salt","PublicKeyUrl":"https://keys.example/k"})");
}

TEST_F(ProvidersTest, TheMockKeepsItsIdAndSendsItsDocumentCompact) {
    auto preferences = std::make_shared<Engine::MemoryPreferences>();
    MockProvider mock(preferences);
    const auto first = mock.GetUserId().GetResult();
    // The id is the same on a repeated call, so code that compares ids sees one account
    // throughout.
    EXPECT_EQ(first, std::optional<std::string>("00000000-0000-0000-0000-000000000000"));
    EXPECT_EQ(mock.GetUserId().GetResult(), first);

    mock.ProcessWithServeAuthData(Sender()).GetResult();
    // The saved id goes into the preferences and comes back as previous_id in the next document;
    // before anything is saved, previous_id is an empty text and not left out.
    mock.SetSavedStandaloneUserId("before");
    EXPECT_EQ(preferences->GetString("SavedStandaloneUserId"), "before");
    mock.ProcessWithServeAuthData(Sender()).GetResult();
    EXPECT_EQ(bodies, (std::vector<std::string>{R"({"id":"editor","previous_id":""})",
                                                R"({"id":"editor","previous_id":"before"})"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[Auth] auth data ready"));
    EXPECT_FALSE(LogMentions("previous_id"));
}

}  // namespace
