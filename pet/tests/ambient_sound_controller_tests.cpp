// The room's ambience on a virtual loop with the null audio device, so that playback time follows
// the loop's clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ads_analytics/ads/ads_signals.h"
#include "di/container.h"
#include "di/context.h"
#include "di/signal_bus.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/objects/objects.h"
#include "engine/random.h"
#include "engine/testing/virtual_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "pet/ambient/ambience_muting_screen.h"
#include "pet/ambient/ambient_sound_controller.h"
#include "pet/ambient/ambient_sound_controller_installer.h"
#include "ui/navigation/screen_template.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/main_active_screen_changed.h"

namespace {

using namespace Game::Sounds::Ambient;
using namespace Services::Ads::Signals;
using Zorbin::Navigation::StackScreen;

class PetRootScreen final : public StackScreen {};
class PlainRootScreen final : public StackScreen {};
// The two screens that also derive from AmbienceMutingScreen are the ones expected to quiet the
// room; the other three carry no such base. This one goes through the root stack, while the chat
// is made known by a signal, so that both routes to a pause are tried.
class FaceCaptureLikeScreen final : public StackScreen, public AmbienceMutingScreen {};
class ChatLikeScreen final : public StackScreen, public AmbienceMutingScreen {};
class CustomizationLikeScreen final : public StackScreen {};

// The rate gives clip lengths in round numbers: 10 s becomes 10000 samples, and 0.5 s becomes 500.
constexpr int kRate = 1000;

std::shared_ptr<Engine::AudioClip> Clip(const char* name, float seconds) {
    return Engine::AudioClip::Create(name, static_cast<int>(seconds * kRate), 1, kRate, false);
}

// Joins one controller to a root stack, a signal bus and an audio source, all driven by the same
// virtual loop. The constructor leaves the controller unmade, so a test calls Start with its own
// clips or, as the installer test does, builds one another way.
class Ambience : public ::testing::Test {
  protected:
    Ambience() {
        // A fixed seed makes whatever is drawn from Engine::Random the same on each run.
        Engine::Random::InitState(7);
        Engine::Screen::SetSize(100, 100);
        loop.RunFrame();
        Di::SignalBusInstaller::Install(*project);
        // The signals are declared before the bus is resolved and used. They are optional because
        // a test may fire one when nobody listens, as DisposingDropsEveryListener does after the
        // controller has let go.
        project->DeclareSignal<InterstitialShowSignal>().OptionalSubscriber();
        project->DeclareSignal<RewardedShowSignal>().OptionalSubscriber();
        project->DeclareSignal<InterstitialShownSignal>().OptionalSubscriber();
        project->DeclareSignal<RewardedShownSignal>().OptionalSubscriber();
        project->DeclareSignal<InterstitialShowFailedSignal>().OptionalSubscriber();
        project->DeclareSignal<RewardedShowFailedSignal>().OptionalSubscriber();
        project->DeclareSignal<UI::Shell::OnMainActiveScreenChanged>().OptionalSubscriber();
        bus = project->Resolve<Di::SignalBus>();

        auto canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::UI::Canvas>();
        auto rootRect = Engine::GameObject::CreateRect("RootScreens", canvas->Transform());
        auto own = project->CreateSubContainer();
        // The manager knows just the screens that tests push on the root. The chat and the
        // customization screen are missing from it because they never enter this stack: they are
        // created directly below and reported through the bus.
        auto manager = std::make_shared<Zorbin::Navigation::StackScreensInstancesManager>(
            own,
            std::vector<Zorbin::Navigation::ScreenTemplate>{
                Zorbin::Navigation::MakeScreenTemplate<PetRootScreen>("Root/Pet"),
                Zorbin::Navigation::MakeScreenTemplate<PlainRootScreen>("Root/Plain"),
                Zorbin::Navigation::MakeScreenTemplate<FaceCaptureLikeScreen>("Root/FaceCapture")},
            rootRect->GetComponent<Engine::RectTransform>());
        root = std::make_shared<Zorbin::Navigation::StackNavigator>(own, manager);
        // The pet's screen is on the stack before a controller exists, so a controller made by
        // Start begins over a screen that does not mute.
        root->Push<PetRootScreen>();
        chat = Zorbin::Navigation::CreateScreenObject<ChatLikeScreen>("Chat");
        customization = Zorbin::Navigation::CreateScreenObject<CustomizationLikeScreen>("Main");
        source = Engine::GameObject::Create("Ambience")->AddComponent<Engine::AudioSource>();
    }
    ~Ambience() override {
        // The controller goes first, while the bus and the navigator it was given still work. It
        // is null in the installer test, which never calls Start, and in the test that resets it
        // after disposing it by hand.
        if (controller) controller->Dispose();
        project->Dispose();
        // The screen size was set through a static call, so it would otherwise outlive this
        // fixture and reach the next test.
        Engine::Screen::Reset();
    }

    // Hands the controller its own copy of the list and keeps the original for comparisons. The
    // copy has to be made before the move below, or the controller would get an empty list. Both
    // lists share the same clip objects, so OnSource() can be compared with audioClips by pointer.
    void Start(std::vector<AmbientAudio> clips) {
        controller = std::make_shared<AmbientSoundController>(
            source.Lock(), std::make_shared<std::vector<AmbientAudio>>(clips), root, bus);
        audioClips = std::move(clips);
        // Initialize is what sets the sequence going: the first clip is on the source as soon as
        // it returns, before a frame has run.
        controller->Initialize();
    }
    void StartWithTenSecondClips() {
        // The three volumes differ, so a reading of 0.8 after a fade also tells that the level
        // belongs to the first clip.
        Start({{Clip("first", 10), 0.8f}, {Clip("second", 10), 0.6f}, {Clip("third", 10), 0.7f}});
    }
    // Stands in for the shell, which would announce the main screen now active. The root stack is
    // not touched.
    void ReportMain(const Engine::Ref<StackScreen>& screen) {
        bus->Fire(UI::Shell::OnMainActiveScreenChanged{screen});
    }
    // Audible: playing, not paused, at some volume.
    bool Audible() const { return source->IsPlaying() && source->Volume() > 0.0f; }
    const std::shared_ptr<Engine::AudioClip>& OnSource() const { return source->Clip(); }

    // The loop is declared first because the scene registry and the audio engine are built on it.
    // Members are destroyed in reverse, so the loop also outlives them and the controller goes
    // before the source, the stack and the bus.
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    Engine::Audio::AudioEngine audio{loop.Loop(), std::make_unique<Engine::Audio::NullAudioDevice>(8000, 1)};
    std::shared_ptr<Di::Container> project = Di::Container::Create();
    std::shared_ptr<Di::SignalBus> bus;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> root;
    Engine::Ref<StackScreen> chat, customization;
    Engine::Ref<Engine::AudioSource> source;
    // The clips in the order given to Start; index 0 is the one the sequence begins with.
    std::vector<AmbientAudio> audioClips;
    std::shared_ptr<AmbientSoundController> controller;
};

TEST_F(Ambience, TheFirstClipFadesInAndTheNextComesASecondBeforeItsEnd) {
    StartWithTenSecondClips();
    EXPECT_EQ(OnSource(), audioClips[0].audioClip);
    // By 0.6 s the opening fade is over and the source has reached the clip's own volume.
    loop.RunFor(0.6);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    loop.RunFor(8.2);  // 8.8 s into the clip
    EXPECT_EQ(OnSource(), audioClips[0].audioClip);
    // This brings the total to 9.1 s, just past the handover at 10 - 1 = 9 s. The check before it,
    // at 8.8 s, shows that the change does not come early.
    loop.RunFor(0.3);
    EXPECT_NE(OnSource(), audioClips[0].audioClip) << "a 10 s clip hands over at 9 s";
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(Ambience, ClipsChangeWithoutRepeatingOneAndWithoutErrors) {
    Engine::LogCapture log;
    StartWithTenSecondClips();
    // Begins with the clip already on the source, so the loop below has something to compare with
    // from its first frame.
    std::vector<Engine::AudioClip*> played{OnSource().get()};
    // At 60 frames a second this is 100 s. With a handover about every 9 s there is time for some
    // eleven changes, so ten entries leave a little slack.
    for (int frame = 0; frame < 60 * 100; ++frame) {
        loop.RunFrame();
        // An entry is added just when the source's clip differs from the last one noted. A clip
        // followed by itself would add nothing and make the count below fall short.
        if (OnSource().get() != played.back()) played.push_back(OnSource().get());
    }
    EXPECT_GE(played.size(), 10u);
    // The message is streamed only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty()) << log.Messages(Engine::LogType::Error).front();
}

// With one clip there is no other to change to, so the clip hands over to itself. The usual rule
// still holds: a 3 s clip begins again 1 s before its end, at 2 s, and stands at 0.5 s when 2.5 s
// have passed.
TEST_F(Ambience, ASingleClipLoops) {
    Engine::LogCapture log;
    Start({{Clip("only", 3), 1.0f}});
    loop.RunFor(2.5);
    EXPECT_NEAR(source->Time(), 0.5f, 0.05f) << "it began again at 2 s";
    // The total is now 8.5 s, after further restarts at about 4, 6 and 8 s. Sound at this point
    // shows that the loop goes on beyond its first round.
    loop.RunFor(6.0);
    EXPECT_TRUE(Audible());
    EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());
}

// For a 0.5 s clip, one second before the end would lie before its beginning. Such clips have to
// run their full length instead, which gives about 5 / 0.5 = 10 changes in the 5 s played here.
TEST_F(Ambience, ShortClipsPlayToTheirEnd) {
    Start({{Clip("tick", 0.5f), 1.0f}, {Clip("tock", 0.5f), 1.0f}});
    int changes = 0;
    auto* last = OnSource().get();
    for (int frame = 0; frame < 60 * 5; ++frame) {
        loop.RunFrame();
        // The comma puts both steps under the if, so the count and the remembered clip move
        // together.
        if (OnSource().get() != last) ++changes, last = OnSource().get();
    }
    EXPECT_GE(changes, 8);
    EXPECT_LE(changes, 11) << "a clip shorter than 2 s is not over before it has played";
}

// A pause is a fade followed by the actual pausing, so a play that arrives in between must cancel
// the second part as well as the first.
TEST_F(Ambience, APlayDuringThePauseFadeFadesUpAgainAndDoesNotPause) {
    StartWithTenSecondClips();
    loop.RunFor(1);
    controller->PauseAmbient(1).Forget();
    // Halfway through the 1 s fade-out: the volume has dropped, but the source is still playing.
    loop.RunFor(0.5);
    EXPECT_LT(source->Volume(), 0.8f);
    controller->PlayAmbient(0.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f) << "the fade in starts from silence";
    // The fade-out would have ended 0.5 s after the play. Running a whole second goes past that
    // moment, so a pause left over from it would show here.
    loop.RunFor(1.0);
    EXPECT_TRUE(source->IsPlaying()) << "the stopped fade-out never pauses";
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);

    // A fade begun again would drop the volume to zero at once, as it did above. Finding 0.8
    // unchanged proves that the call was ignored.
    controller->PlayAmbient(0.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f) << "a play while playing does nothing";
}

// A muting screen on the root stack starts a 1 s fade and then a pause, so the source is checked
// both inside the fade and after it.
TEST_F(Ambience, TheFaceCaptureScreenPausesAndTheReturnResumes) {
    StartWithTenSecondClips();
    loop.RunFor(1);
    root->Push<FaceCaptureLikeScreen>();
    loop.RunFor(0.5);
    EXPECT_TRUE(source->IsPlaying()) << "still fading out over 1 s";
    loop.RunFor(0.6);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    // Taken once the source has stopped, since the clip keeps moving forward while it fades out.
    const float pausedAt = source->Time();

    root->Pop();
    loop.RunFor(0.6);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    // Playback has run for 0.6 s since the pop, so the position should be the paused one plus 0.6.
    // A clip started afresh would stand near 0.6 instead.
    EXPECT_NEAR(source->Time(), pausedAt + 0.6f, 0.05f) << "it resumes where it paused";
    EXPECT_EQ(OnSource(), audioClips[0].audioClip);
}

// Two things decide whether the room is quiet: the top of the root stack and the main screen last
// reported. This test changes one while the other still asks for silence.
TEST_F(Ambience, TheChatKeepsTheRoomQuietWhateverTheRootReports) {
    StartWithTenSecondClips();
    loop.RunFor(1);
    ReportMain(chat);
    loop.RunFor(1.1);
    ASSERT_FALSE(source->IsPlaying());

    // Neither of the screens that come to the top here mutes the ambience. The controller is told
    // of a change on the root and still has to remember the chat, which was reported earlier by
    // signal.
    root->Push<PlainRootScreen>();  // the settings, say
    root->Pop();
    loop.RunFor(1);
    EXPECT_FALSE(Audible()) << "back on the pet's root screen the chat is still the main screen";

    // The customization screen does not mute, so this report replaces the chat and lifts the last
    // reason for silence.
    ReportMain(customization);
    loop.RunFor(0.6);
    EXPECT_TRUE(Audible());
}

// The name becomes the end of the test's name; chatIsMain tells whether a muting screen is
// reported before the ad begins.
struct AdCase {
    const char* name;
    bool chatIsMain;
};

class AmbienceAfterAnAd : public Ambience, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AmbienceAfterAnAd, StartsOverFromTheFirstClipUnlessTheChatIsOn) {
    StartWithTenSecondClips();
    // At 9.5 s the handover at 9 s has taken place. Another clip must be on the source, or a
    // return to the first one could not be told from no change.
    loop.RunFor(9.5);
    ASSERT_NE(OnSource(), audioClips[0].audioClip);
    // Reported just before the ad, so two reasons for silence overlap and the end of the ad
    // removes one of them.
    if (GetParam().chatIsMain) ReportMain(chat);
    bus->Fire(InterstitialShowSignal{});
    loop.RunFor(1.1);
    EXPECT_FALSE(source->IsPlaying()) << "paused while the ad shows";

    // The end of the ad puts the first clip back on the source in both cases. Whether it is heard
    // depends on the chat.
    bus->Fire(InterstitialShownSignal{});
    loop.RunFor(0.6);
    EXPECT_EQ(OnSource(), audioClips[0].audioClip);
    if (GetParam().chatIsMain) {
        // One more second gives a delayed start time to show itself.
        loop.RunFor(1);
        EXPECT_FALSE(Audible()) << "the chat is still on";
    } else {
        EXPECT_TRUE(Audible());
        EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
        EXPECT_NEAR(source->Time(), 0.6f, 0.05f) << "from the clip's beginning";
    }
}

// The generator turns each case's name into the test's suffix. GoogleTest accepts letters, digits
// and underscores there, so a new case needs a name without spaces, and one not yet taken.
INSTANTIATE_TEST_SUITE_P(Cases, AmbienceAfterAnAd,
                         ::testing::Values(AdCase{"OnThePetScreen", false}, AdCase{"UnderTheChat", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With announced false no failure signal is fired, and the sound has to come back through an
// ordinary play.
struct FailedAdCase {
    const char* name;
    bool announced;
};

class AmbienceAfterAFailedAd : public Ambience, public ::testing::WithParamInterface<FailedAdCase> {};

// A failed ad differs from a shown one: the sequence goes on from where it was paused and does not
// return to the first clip's beginning.
TEST_P(AmbienceAfterAFailedAd, ResumesAndTheSequenceGoesOn) {
    StartWithTenSecondClips();
    loop.RunFor(2);
    bus->Fire(RewardedShowSignal{});
    loop.RunFor(1.1);
    ASSERT_FALSE(source->IsPlaying());

    if (GetParam().announced)
        bus->Fire(RewardedShowFailedSignal{});
    else
        controller->PlayAmbient(0.5f);  // the next screen change, say
    loop.RunFor(0.6);
    EXPECT_TRUE(Audible());
    // The clip was paused about 3 s in. Adding 0.6 s and these 7 s takes it past its handover at 9
    // s, so another clip must be on by now.
    loop.RunFor(7);
    EXPECT_NE(OnSource(), audioClips[0].audioClip) << "the sequence goes on with another clip";
    EXPECT_TRUE(Audible());
}

INSTANTIATE_TEST_SUITE_P(Cases, AmbienceAfterAFailedAd,
                         ::testing::Values(FailedAdCase{"Announced", true},
                                           FailedAdCase{"Unannounced", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Disabling ends in a stop rather than a pause, which is why the time is back at zero here and not
// at the place where the fade ended.
TEST_F(Ambience, DisablingStopsTheSequenceForGood) {
    StartWithTenSecondClips();
    loop.RunFor(1);
    controller->DisableAmbient(0.5f).Forget();
    loop.RunFor(0.6);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    // Longer than the 9 s after which a running sequence would have changed clips, so the first
    // clip still being there shows that nothing is waiting to go on.
    loop.RunFor(12);
    EXPECT_EQ(OnSource(), audioClips[0].audioClip);
    EXPECT_FALSE(source->IsPlaying());
}

// An empty list is allowed: no clip is put on the source, and play and pause can still be called
// without one.
TEST_F(Ambience, WithoutClipsPlaysAndPausesOnlyTouchTheSource) {
    Start({});
    loop.RunFor(1);
    EXPECT_EQ(OnSource(), nullptr);
    controller->PlayAmbient(0.5f);
    controller->PauseAmbient(0.5f).Forget();
    loop.RunFor(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Ambience, DisposingDropsEveryListener) {
    StartWithTenSecondClips();
    loop.RunFor(1);
    controller->Dispose();
    // The three events below would each have begun a 1 s fade to a pause. After 1.5 s the sound is
    // still there, which also shows that Dispose leaves the source playing.
    root->Push<FaceCaptureLikeScreen>();
    ReportMain(chat);
    bus->Fire(InterstitialShowSignal{});
    loop.RunFor(1.5);
    EXPECT_TRUE(Audible());
    // Empties the pointer so that the fixture's destructor does not dispose the controller a
    // second time.
    controller.reset();
}

// Builds the controller through its installer in a separate context with a bus of its own. The
// fixture's controller stays null, and only the root navigator is borrowed, bound under the id for
// root screens.
TEST_F(Ambience, TheInstallerMakesTheSourceFromItsTemplateAndStartsAtOnce) {
    Di::Context scene{"Main"};
    auto holder = Engine::GameObject::Create("Installers");
    auto audioContainer = Engine::GameObject::Create("Audio");
    Engine::Template sourceTemplate("Audio/Ambience", [] {
        auto object = Engine::GameObject::Create("AmbienceSource");
        // With play on awake switched off, a playing source can be put down to the controller and
        // not to the source itself.
        object->AddComponent<Engine::AudioSource>()->SetPlayOnAwake(false);
        return object;
    });
    auto installer = holder->AddComponent<AmbientSoundControllerInstaller>(
        Engine::Ref<Engine::Transform>(&audioContainer->Transform()), sourceTemplate,
        std::vector<AmbientAudio>{{Clip("first", 10), 0.5f}, {Clip("second", 10), 0.5f}});
    scene
        .AddBindings([this](Di::Container& c) {
            Di::SignalBusInstaller::Install(c);
            c.DeclareSignal<InterstitialShowSignal>().OptionalSubscriber();
            c.DeclareSignal<RewardedShowSignal>().OptionalSubscriber();
            c.DeclareSignal<InterstitialShownSignal>().OptionalSubscriber();
            c.DeclareSignal<RewardedShownSignal>().OptionalSubscriber();
            c.DeclareSignal<InterstitialShowFailedSignal>().OptionalSubscriber();
            c.DeclareSignal<RewardedShowFailedSignal>().OptionalSubscriber();
            c.Bind<Zorbin::Navigation::StackNavigator>()
                .WithId(UI::NavigatorsIds::RootScreens)
                .FromInstance(root);
        })
        .AddInstaller(installer.Lock());
    scene.Compose();
    // Nothing has asked for the controller yet, and no frame has run since Compose. The playing
    // source below therefore shows that composing alone creates and starts it.
    auto made =
        scene.Container().ResolveId<Engine::AudioSource>(AmbientSoundController::AMBIENT_AUDIO_SOURCE);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GameObject().Transform().Parent().Lock().get(), &audioContainer->Transform());
    EXPECT_TRUE(made->IsPlaying()) << "the controller is made at once and starts the sequence";
    ASSERT_NE(scene.Container().Resolve<IAmbientSoundController>(), nullptr);
    // The scene is disposed here, while the root stack it borrowed still exists; the fixture takes
    // that down afterwards.
    scene.Dispose();
}

}  // namespace
