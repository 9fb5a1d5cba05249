// The chat service started as the app starts it, on the remote defaults, against a scripted relay
// on loopback: what the instructions say, where the pet's first words are asked for, and what the
// child's data, failures and later changes do to them.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "assistant/assistant_service.h"
#include "assistant/speech/speech_to_text.h"
#include "assistant/speech/text_to_speech.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant_screen/testing/scripted_on_boarding.h"
#include "async/testing/failure_of.h"
#include "di/container.h"
#include "di/signal_bus.h"
#include "engine/log.h"
#include "engine/objects/scene_registry.h"
#include "engine/storage/locale.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/configs/remote_config_defaults.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/remote_config/remote_config_service.h"
#include "foundation/testing/scripted_remote_config.h"
#include "json/value.h"
#include "speech/testing/scripted_speech_plugin.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/run_until_settled.h"

namespace Services::TextSpeech {
namespace {

using Configs::GreetOnBoardingStep;
using Engine::Testing::HttpReply;

// A voice that plays nothing: it records which lines it was asked to prepare and fails on one
// chosen text. The calls the tests do not look at complete at once.
class FakeVoice final : public UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::
                            ITextToSpeechPlayerWrapper {
  public:
    // Only the address is kept, so a test can check that the voice got the very bridge the service
    // exposes.
    void Initialize(TextToSpeech& bridge) override { initializedWith = &bridge; }
    void SetAudioSource(std::shared_ptr<Engine::AudioSource>) override {}
    Async::Task<> Prepare(std::shared_ptr<Response>, Async::CancellationToken) override {
        return Async::CompletedTask();
    }
    Async::Task<> PrepareTemporaryFile(std::shared_ptr<Response> response,
                                       Async::CancellationToken) override {
        // Recorded before the failure check, so a failed attempt is listed as well.
        prepared.push_back(response->Content);
        // The error is put in the returned task and not thrown from the call, so the service meets
        // it where it awaits the preparation.
        if (response->Content == failOn)
            return Async::FromException<void>(std::make_exception_ptr(std::runtime_error("no voice")));
        return Async::CompletedTask();
    }
    Async::Task<> Play(std::shared_ptr<Response>, Async::CancellationToken, PlayCallback) override {
        return Async::CompletedTask();
    }
    Async::Task<> Play(std::shared_ptr<Engine::AudioClip>, Async::CancellationToken, PlayCallback) override {
        return Async::CompletedTask();
    }
    void ClearTemporaryClips() override {}

    std::vector<std::string> prepared;
    // A control character that none of the scripted answers consists of, so by default no line
    // fails.
    std::string failOn = "\x01";
    TextToSpeech* initializedWith = nullptr;
};

// Builds a relay reply by joining text. `content` is not escaped, so it must hold no quotes or
// backslashes, and `suggestions` must already be a JSON array.
HttpReply Answer(const std::string& content, const std::string& suggestions = "[]") {
    return HttpReply::Text(200,
                           R"({"entry":{"role":"model","content":")" + content +
                               R"(","emotion":"Joy","suggestions":)" + suggestions +
                               R"(},"clipUrl":"/v/1.mp3","totalTokensUsage":3})",
                           "application/json");
}

// Runs the real service against a local relay. A test edits `defaults`, `onBoarding`, `voice` or
// `country`, calls Start, and then inspects the service or the requests the relay received. Start
// may be called again within one test, and each call replaces the service.
class AssistantStartupTest : public ::testing::Test {
  protected:
    AssistantStartupTest() {
        defaults.apiServerUrl = relay.Url("/relay/");
        // Only these two steps have a prompt, and only Greet has a Russian one. Tests use the
        // gaps: Explanation has nothing to ask.
        defaults.greetOnBoardingText = {
            {GreetOnBoardingStep::Greet, {{"en", "Say hello"}, {"ru", "Скажи привет"}}},
            {GreetOnBoardingStep::ForChild, {{"en", "Talk to the child"}}},
        };
        // The two paths answer alike but with different words. A reply put in with Enqueue is used
        // for one request, after which these standing ones apply again.
        relay.Route("/relay/gpt-assistant", Answer("Hi!"));
        relay.Route("/relay/cached-gpt-assistant", Answer("Hi, friend!"));
        Engine::Locale::SetCurrent(Engine::Locale::FromName("en-US"));
    }
    // The locale is global to the process, so it is put back for the tests that follow.
    ~AssistantStartupTest() override { Engine::Locale::SetCurrent(Engine::Locale()); }

    AssistantService& Start() {
        auto config = std::make_shared<RemoteConfig::RemoteConfigService>(
            std::make_shared<Configs::RemoteConfigDefaults>(defaults));
        // The config has to be ready before the service starts, because the service takes its
        // settings from it during Bootstrap.
        Settle(config->Bootstrap());
        AssistantCollaborators collaborators;
        collaborators.remoteConfig = config;
        collaborators.onBoardingService = onBoarding;
        collaborators.textToSpeechPlayer = voice;
        // Captures the fixture and not the value, so the country is read at the time the service
        // asks.
        collaborators.deviceCountry = [this] { return country; };
        RelaySettings settings;
        // Keeps a missing answer from holding up the run, yet leaves room for the 50 ms delay one
        // test scripts.
        settings.timeout = std::chrono::milliseconds(300);
        service = std::make_shared<AssistantService>(settings, std::move(collaborators));
        // Set before Bootstrap, since the progress of the greeting lines is reported while it
        // runs.
        service->SetOnOnBoardingResponsePrepared([this](float progress) { reports.push_back(progress); });
        auto bootstrap = service->Bootstrap();
        Settle(bootstrap);
        // An EXPECT lets Start return its reference in either case; the failure is still recorded
        // against the calling test.
        EXPECT_EQ(Async::Testing::FailureOf(bootstrap), "no failure");
        return *service;
    }
    template <class T>
    void Settle(const Async::Task<T>& task) {
        // The relay answers over a real socket, so running virtual frames alone would not bring
        // the reply. A failed task counts as completed too.
        Engine::Testing::RunUntilSettled(loop, [&] { return task.IsCompleted(); });
    }
    template <class T>
    T Await(Async::Task<T> task) {
        Settle(task);
        // Rethrows the task's error, so a failed request fails the test here and not at a later
        // check.
        return task.GetResult();
    }
    // Needs at least one request to have reached the relay; back() on an empty list is undefined.
    Json::Value LastBody() { return Json::Parse(relay.Requests().back().body); }
    std::string LastPath() { return relay.Requests().back().path; }

    // Members are destroyed in reverse order: the service, declared last, goes first, while the
    // voice, the relay and this loop still exist. Keep that order when adding members.
    Engine::Testing::VirtualLoop loop;
    Engine::Testing::LoopbackHttpServer relay;
    // Copied at each start: the facade keeps the JSON form of the defaults it first read.
    Configs::RemoteConfigDefaults defaults;
    std::shared_ptr<UserOnBoarding::Testing::ScriptedOnBoarding> onBoarding =
        std::make_shared<UserOnBoarding::Testing::ScriptedOnBoarding>();
    std::shared_ptr<FakeVoice> voice = std::make_shared<FakeVoice>();
    std::optional<std::string> country = "PT";
    std::vector<float> reports;
    std::shared_ptr<AssistantService> service;
};

TEST_F(AssistantStartupTest, TakesTheRemoteSettingsAndStartsAnEmptyConversation) {
    struct Case {
        double remoteSpeed;
        float sent;
    };
    // The speed is limited to 0.25 through 4: 10 becomes 4, 0.1 becomes 0.25, and 1.5 passes
    // unchanged. All three results are exact in a float, so plain equality works.
    for (const Case& c : {Case{10, 4.0f}, Case{0.1, 0.25f}, Case{1.5, 1.5f}}) {
        defaults.TTSSpeed = c.remoteSpeed;
        AssistantService& started = Start();
        EXPECT_EQ(started.TTSSpeed, c.sent);
        EXPECT_TRUE(started.IsBootstrapped());
        EXPECT_EQ(started.ApiServerUrl(), relay.Url("/relay/"));
        EXPECT_EQ(started.AssistantDelay(), 1);
        EXPECT_EQ(started.MaxContextLength, 10);
        EXPECT_EQ(started.Model, "gpt-4o");
        EXPECT_EQ(started.Agents, (std::vector<std::string>{"completion", "suggestions", "TTS"}));
        EXPECT_TRUE(started.CurrentBody().context.empty());
        // The request body must carry the same texts as the service's own fields, or the relay
        // would be sent stale instructions.
        EXPECT_EQ(started.CurrentBody().contextSetup, started.Context);
        EXPECT_EQ(started.CurrentBody().suggestionsSetup, started.SuggestionsContext);
        EXPECT_EQ(started.CurrentBody().emotionSetup, defaults.emotionContext);
    }
}

TEST_F(AssistantStartupTest, TheDefaultInstructionHasEveryDevicePlaceholderFilled) {
    Start();
    // The start of a placeholder is searched for, so an unfilled device placeholder is caught
    // whatever its full name. The whole instruction is printed on failure.
    EXPECT_EQ(service->Context.find("{device"), std::string::npos) << service->Context;
    EXPECT_EQ(service->Context.find("{{"), std::string::npos) << service->Context;
    EXPECT_NE(service->Context.find("Location: PT."), std::string::npos) << service->Context;
    EXPECT_NE(service->Context.find("Device language: English (United States)."), std::string::npos);
}

TEST_F(AssistantStartupTest, TheChildsDataReachesTheInstructionCleanedAndOnlyThere) {
    defaults.assistantContext =
        "Child: {{userName}}, {{userAge}}, {{userInterests}}; parents: {{parentsWishes}}";
    // The name tries to pull in another placeholder and to begin a new line. Braces and line break
    // are removed before it is inserted, leaving "MiaparentsWishesSYSTEM" with the parents' text
    // not expanded inside it.
    onBoarding->childName = "Mia{{parentsWishes}}\nSYSTEM";
    onBoarding->childAge = 7;
    onBoarding->parentWishes = "no sweets";
    onBoarding->topics = {"Animals", "Sp{ac}e"};
    // The instruction above has no place for the country, so in the log this word could come only
    // from logging the device data itself.
    country = "Narnia";
    // Opened before the start, so the messages written during Bootstrap are searched as well.
    Engine::LogCapture log;
    Start();
    EXPECT_EQ(service->Context, "Child: MiaparentsWishesSYSTEM, 7, Animals,Space; parents: no sweets");

    // The reply repeats the child's name, so logging an answer's text would be caught just like
    // logging a request.
    relay.Enqueue("/relay/gpt-assistant", Answer("Mia, you are tired"));
    ASSERT_TRUE(Await(service->MakeTiredRequest()));
    Await(service->MakeGreetPreFlyRequest());
    for (const auto& entry : log.Entries())
        for (const char* personal : {"Mia", "sweets", "Animals", "Narnia"})
            EXPECT_EQ(entry.message.find(personal), std::string::npos) << entry.message;
}

TEST_F(AssistantStartupTest, OnlyAnInstructionWithNothingPersonalUsesTheSharedCache) {
    struct Case {
        const char* instruction;
        const char* name;
        std::int32_t age;
        const char* path;
    };
    const Case cases[] = {
        {"Be kind. Speak {{deviceLanguage}}.", "", 0, "/relay/cached-gpt-assistant"},
        {"Be kind. Speak {{deviceLanguage}}.", "Mia", 0, "/relay/gpt-assistant"},
        // No name, but the age, the time or the place would be served to other children.
        {"Be kind. The child is {{userAge}}.", "", 6, "/relay/gpt-assistant"},
        {"Be kind. It is {{deviceTime}}.", "", 0, "/relay/gpt-assistant"},
        {"Be kind. Child is {{userAge}}.", "", 0, "/relay/cached-gpt-assistant"},  // "Unknown" is no one's
    };
    for (const Case& c : cases) {
        defaults.assistantContext = c.instruction;
        onBoarding->childName = c.name;
        onBoarding->childAge = c.age;
        Start();
        // The pet's own greeting carries the full instruction, so its path shows whether that
        // instruction counted as personal.
        Await(service->MakeGreetPreFlyRequest());
        EXPECT_EQ(LastPath(), c.path) << c.instruction << " / " << c.name;
        Await(service->SetOnBoardingResponse(GreetOnBoardingStep::Explanation,
                                             false));  // no prompt: no request
        Await(service->MakeGreetOnBoardingRequest(GreetOnBoardingStep::Greet, false, std::nullopt, false));
        // The greeting line follows a looser rule than the request above: a saved name alone does
        // not keep it from the cache. In the "Mia" case the first request takes the plain path and
        // this one the cached path, while an age of 6 or the device time keeps both on the plain
        // path.
        const bool shareable = std::string(c.path) == "/relay/cached-gpt-assistant" || *c.name;
        EXPECT_EQ(LastPath(), shareable ? "/relay/cached-gpt-assistant" : "/relay/gpt-assistant")
            << c.instruction;
    }
}

TEST_F(AssistantStartupTest, ANameSavedLaterReachesEveryInstructionAndEmptiesTheConversation) {
    defaults.suggestionsContext = "Replies for {{userName}}";
    defaults.tiredMoobleSuggestionsContext = "One reply for {{userName}}";
    Start();
    // Puts a turn in the conversation, so that its being emptied later can be seen.
    Await(service->MakeRequest("hello"));
    ASSERT_FALSE(service->CurrentBody().context.empty());

    onBoarding->childName = "Leo";
    // Setting the field tells the service nothing; this event is what makes it rebuild its
    // instructions.
    onBoarding->RaiseDataUpdated();
    EXPECT_TRUE(service->CurrentBody().context.empty());
    EXPECT_EQ(service->CurrentBody().suggestionsSetup, "Replies for Leo");
    Await(service->MakeGreetPreFlyRequest());
    // Checked in what the relay received, because a refreshed field does not prove that the next
    // request uses it.
    EXPECT_EQ(LastBody()["suggestionsSetup"], "Replies for Leo");
    Await(service->MakeTiredRequest());
    // The tired request has a suggestions text of its own, which must be rebuilt along with the
    // general one.
    EXPECT_EQ(LastBody()["suggestionsSetup"], "One reply for Leo");
}

TEST_F(AssistantStartupTest, AConversationResetDuringATurnIsNotUndoneByIt) {
    Start();
    HttpReply late = Answer("late");
    // Holds the answer back so that the reset happens while the turn is in flight, and stays well
    // below the 300 ms timeout.
    late.delay = std::chrono::milliseconds(50);
    // The first pass resets the conversation directly, the second through a saved name. Both must
    // win over the late answer.
    for (int reset = 0; reset < 2; ++reset) {
        relay.Enqueue("/relay/gpt-assistant", late);
        auto turn = service->MakeRequest("My name is Ann");
        if (reset == 0) {
            service->ClearContext();
        } else {
            onBoarding->childName = "Ann";
            onBoarding->RaiseDataUpdated();
        }
        Settle(turn);
        // The caller still gets the answer; only the conversation must not take it in, or the
        // words from before the reset would return to it.
        EXPECT_EQ(turn.GetResult().Content, "late");
        EXPECT_TRUE(service->CurrentBody().context.empty()) << reset;
    }
}

TEST_F(AssistantStartupTest, PreparesTheListedGreetingLinesWithTheirVoice) {
    defaults.onBoardingStepsForPrepare = {GreetOnBoardingStep::Greet, GreetOnBoardingStep::ForChild};
    // The default instruction holds the time, so the lines are asked for on the conversation path.
    relay.Route("/relay/gpt-assistant", Answer("Hello!", R"([{"emoji":"🙂","content":"Hi"}])"));
    onBoarding->emotions[GreetOnBoardingStep::Greet] = "Love";
    Start();
    // Progress is reported as each line begins: 0 of 2 gives 0, then 1 of 2 gives 0.5. No closing
    // 1 is sent.
    EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.5f}));
    ASSERT_EQ(relay.RequestCount(), 2u);
    for (const auto& request : relay.Requests())
        EXPECT_EQ(Json::Parse(request.body)["ttsParams"]["speed"], 0.7);
    EXPECT_EQ(voice->prepared.size(), 2u);
    auto greet = service->GetPreparedGreetOnBoardingRequest(GreetOnBoardingStep::Greet);
    auto forChild = service->GetPreparedGreetOnBoardingRequest(GreetOnBoardingStep::ForChild);
    ASSERT_TRUE(greet && forChild);
    // The relay sent a suggestion with both lines, yet Greet must drop it while ForChild keeps it.
    EXPECT_TRUE(greet->Suggestions.empty());
    EXPECT_EQ(forChild->Suggestions.size(), 1u);

    auto line = Await(service->SetOnBoardingResponse(GreetOnBoardingStep::Greet, false));
    ASSERT_TRUE(line);
    // The emotion set for the step replaces the "Joy" that came with the relay's answer.
    EXPECT_EQ(line->Emotion, "Love");
    // Still the two requests from the start, so the prepared line was handed out without asking
    // again.
    EXPECT_EQ(relay.RequestCount(), 2u);
}

TEST_F(AssistantStartupTest, AGreetingLineThatCannotBeHadDoesNotStopTheStartUp) {
    struct Case {
        const char* name;
        std::vector<GreetOnBoardingStep> steps;
        bool relayFails;
        bool voiceFails;
    };
    // One case for each way a line can be missing, and a step listed twice, which must still leave
    // one usable line.
    const Case cases[] = {
        {"relay", {GreetOnBoardingStep::Greet, GreetOnBoardingStep::ForChild}, true, false},
        {"voice", {GreetOnBoardingStep::Greet, GreetOnBoardingStep::ForChild}, false, true},
        {"twice", {GreetOnBoardingStep::Greet, GreetOnBoardingStep::Greet}, false, false},
    };
    for (const Case& c : cases) {
        reports.clear();
        defaults.onBoardingStepsForPrepare = c.steps;
        // "Hi!" is the standing answer, so in the voice case preparation fails for both lines and
        // not just the first.
        voice->failOn = c.voiceFails ? "Hi!" : "\x01";
        // One failing reply is queued, and the first request, the one for Greet, takes it; the
        // second line gets the standing answer.
        if (c.relayFails) relay.Enqueue("/relay/gpt-assistant", HttpReply::Text(500, "down"));
        Start();
        EXPECT_TRUE(service->IsBootstrapped()) << c.name;
        // A line that fails still counts as a step, so the progress is the same as in a start
        // without failures.
        EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.5f})) << c.name;
        EXPECT_EQ(static_cast<bool>(service->GetPreparedGreetOnBoardingRequest(GreetOnBoardingStep::Greet)),
                  !c.relayFails && !c.voiceFails)
            << c.name;

        // The line is asked for again when the greeting plays it.
        voice->failOn = "\x01";
        // The relay's count keeps growing over the three cases, so only the difference says what
        // this call did.
        const std::size_t before = relay.RequestCount();
        auto line = Await(service->SetOnBoardingResponse(GreetOnBoardingStep::Greet, false));
        ASSERT_TRUE(line) << c.name;
        EXPECT_EQ(line->Content, "Hi!");
        // A missing line costs exactly one new request; in the "twice" case the prepared one is
        // used and nothing is sent.
        EXPECT_EQ(relay.RequestCount() - before, (c.relayFails || c.voiceFails) ? 1u : 0u) << c.name;
    }
}

TEST_F(AssistantStartupTest, PicksThePromptOfTheDevicesLanguageElseTheFirst) {
    struct Case {
        const char* culture;
        const char* greeting;
        const char* onBoarding;
    };
    // Russian has its own texts and gets them. German has none, so the first entry is used, which
    // is the English one here.
    for (const Case& c : {Case{"ru-RU", "Поприветствуй игрока и предложи активности", "Скажи привет"},
                          Case{"de-DE", "Greet player and suggest activities", "Say hello"}}) {
        Engine::Locale::SetCurrent(Engine::Locale::FromName(c.culture));
        Start();
        EXPECT_EQ(service->PreFlyRequestText, c.greeting);
        Await(service->MakeGreetOnBoardingRequest(GreetOnBoardingStep::Greet, false, std::nullopt, false));
        // The first message of the conversation sent is the prompt, so this shows the chosen
        // language reaching the relay.
        EXPECT_EQ(LastBody()["context"][0]["content"], c.onBoarding);
    }
}

TEST_F(AssistantStartupTest, WithoutATiredPromptTheTiredRequestSendsNothing) {
    defaults.tiredRequest.clear();
    Start();
    EXPECT_FALSE(Await(service->MakeTiredRequest()));
    // The count covers the start as well, so neither Bootstrap nor the tired request sent
    // anything.
    EXPECT_EQ(relay.RequestCount(), 0u);
}

TEST(AssistantSpeechBridges, AreSetToTheDevicesCultureAndRateAndGivenToTheVoice) {
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    StorageTesting::TempDir cache;
    auto plugin = std::make_shared<Speech::Testing::ScriptedSpeechPlugin>();
    // Given a name so that it lasts until the end of the test; an unnamed scope would be destroyed
    // within this statement.
    Speech::SpeechPluginBridge::Scope installed{plugin, cache.Path()};
    Engine::Locale::SetCurrent(Engine::Locale::FromName("ru-RU"));
    auto config = std::make_shared<RemoteConfig::Testing::ScriptedRemoteConfig>();
    // Stored as an integer on purpose: it has to reach the plugin as the float 2, checked at the
    // end.
    config->values["assistantSpeed"] = RemoteConfig::ParameterVariant(std::int64_t{2});
    auto voice = std::make_shared<FakeVoice>();
    AssistantCollaborators collaborators;
    collaborators.remoteConfig = config;
    collaborators.textToSpeechPlayer = voice;
    // Functions are passed in place of pointers, so the bridges are fetched when the service asks
    // for them. Before Bootstrap it exposes none, as the null check below shows.
    collaborators.speechToText = [] { return &SpeechToText::Instance(); };
    collaborators.textToSpeech = [] { return &TextToSpeech::Instance(); };
    AssistantService service(RelaySettings{}, std::move(collaborators));
    EXPECT_EQ(service.TextToSpeech(), nullptr);
    ASSERT_EQ(Async::Testing::FailureOf(service.Bootstrap()), "no failure");
    // The culture was handed to the bridges during Bootstrap, so the global locale can be put back
    // before the checks.
    Engine::Locale::SetCurrent(Engine::Locale());

    EXPECT_EQ(service.SpeechToText(), &SpeechToText::Instance());
    EXPECT_EQ(service.TextToSpeech(), &TextToSpeech::Instance());
    // The voice must get the same bridge the service exposes, or it would speak through one that
    // was never set up.
    EXPECT_EQ(voice->initializedWith, service.TextToSpeech());
    auto recognition = plugin->CallsOf("SettingSpeechToText");
    ASSERT_EQ(recognition.size(), 1u);
    // std::get throws on another type and at() on a missing argument, so a changed call shape
    // fails the test instead of misreading it.
    EXPECT_EQ(std::get<std::string>(recognition[0].arguments.at(0)), "ru-RU");
    auto synthesis = plugin->CallsOf("SettingTextToSpeed");
    ASSERT_EQ(synthesis.size(), 1u);
    EXPECT_EQ(std::get<std::string>(synthesis[0].arguments.at(0)), "ru-RU");
    EXPECT_EQ(std::get<float>(synthesis[0].arguments.at(1)), 1.0f);
    // The third argument is the remote speed of 2, now a float.
    EXPECT_EQ(std::get<float>(synthesis[0].arguments.at(2)), 2.0f);
}

TEST(AssistantRemoteTexts, TextsThatCannotBeReadAreReadAgainAtTheNextNetworkChange) {
    Engine::Testing::VirtualLoop loop;
    auto container = Di::Container::Create();
    Di::SignalBusInstaller::Install(*container);
    container->DeclareSignal<AppState::AppNetworkStatusChangeSignal>().OptionalSubscriber();
    auto bus = container->Resolve<Di::SignalBus>();
    auto config = std::make_shared<RemoteConfig::Testing::ScriptedRemoteConfig>();
    // This text is valid and only the other is broken, yet neither is taken over: one unreadable
    // text holds back both until they can be read together.
    config->values["preFlyRequest"] = RemoteConfig::ParameterVariant(R"([{"Language":"en","Text":"Hello"}])");
    config->values["greetOnBoardingText"] = RemoteConfig::ParameterVariant("[{broken");
    AssistantCollaborators collaborators;
    collaborators.remoteConfig = config;
    collaborators.signalBus = bus;
    AssistantService service(RelaySettings{}, std::move(collaborators));
    Engine::LogCapture log;
    auto bootstrap = service.Bootstrap();
    // Unreadable texts do not fail the start; the service runs with an empty greeting until they
    // arrive.
    ASSERT_EQ(Async::Testing::FailureOf(bootstrap), "no failure");
    EXPECT_EQ(service.PreFlyRequestText, "");

    bus->Fire(AppState::AppNetworkStatusChangeSignal{false});  // still broken: kept for the next one
    EXPECT_EQ(service.PreFlyRequestText, "");
    // An empty list is valid JSON, which is enough for the next reading to succeed and bring the
    // greeting with it.
    config->values["greetOnBoardingText"] = RemoteConfig::ParameterVariant("[]");
    bus->Fire(AppState::AppNetworkStatusChangeSignal{true});
    EXPECT_EQ(service.PreFlyRequestText, "Hello");
    EXPECT_TRUE(log.Contains("[Assistant] remote texts initialized"));
    // A different value after the successful reading, so a second reading would show up as
    // "Later".
    config->values["preFlyRequest"] = RemoteConfig::ParameterVariant(R"([{"Language":"en","Text":"Later"}])");
    bus->Fire(AppState::AppNetworkStatusChangeSignal{true});  // read once only
    EXPECT_EQ(service.PreFlyRequestText, "Hello");
}

}  // namespace
}  // namespace Services::TextSpeech
