// Fading stack screens driven by a stack navigator on the virtual clock.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "async/waits.h"
#include "engine/ui/canvas_group.h"
#include "navigation_test_support.h"
#include "ui/navigation/fading_stack_screen.h"

namespace NavigationTest {
namespace {

using ::testing::ElementsAre;
using Kind = FadingStackScreen::TransitionType;

// The number only makes distinct types. Each needs its own template in the stack, since a push
// picks the template by screen type, and so each can have its own settings.
template <int N>
class Fading final : public FadingStackScreen {};

// Records its calls; its transitions last `factor` times as long as asked.
class SlowBackground final : public Engine::Behaviour, public IBlurredBackground {
  public:
    Async::Task<> Show(float duration) override { return Record("Show", duration); }
    Async::Task<> Hide(float duration) override { return Record("Hide", duration); }

    std::vector<std::string> calls;
    double factor = 2;

  private:
    Async::Task<> Record(const char* name, float duration) {
        // The duration is logged in whole milliseconds, so 0.3 becomes "Show 300ms" and the lists
        // can be compared as text.
        calls.push_back(std::string(name) + " " + std::to_string(static_cast<int>(duration * 1000)) + "ms");
        // A zero duration completes without waiting for a frame, so an instant hide can't hold up
        // the step that asked for it.
        if (duration <= 0) return Async::CompletedTask();
        // With the factor of 2 a fade of 0.3 s takes 0.6 s here, longer than the screen's own,
        // which shows whether a step waits for both.
        return Async::DelaySeconds(duration * factor);
    }
};

// Makes a fading screen with the given settings, applied while the instance is being built and so
// before it appears. The canvas group is needed because the tests read the fade from its alpha.
template <class TScreen>
ScreenTemplate FadingTemplate(Kind kind, bool leaveEnabledAfterHide = false, bool slowBackground = false) {
    return MakeScreenTemplate<TScreen>(
        "Screens/" + Engine::ShortTypeName(typeid(TScreen)), [=](TScreen& screen) {
            screen.SetTransition(kind);
            screen.SetLeaveEnabledAfterHide(leaveEnabledAfterHide);
            screen.GameObject().template AddComponent<Engine::UI::CanvasGroup>();
            if (slowBackground)
                screen.SetBlurredBackground(screen.GameObject().template AddComponent<SlowBackground>());
        });
}

class FadingScreens : public World {
  protected:
    FadingScreens() {
        // The event is static and outlives the fixture. The destructor must remove the listener,
        // or a later test would call into a destroyed object.
        FadingStackScreen::OnNewScreenActivated().AddListener(onActivated);
        loop.Loop().State().maximumDeltaTime = 1;
    }
    ~FadingScreens() override { FadingStackScreen::OnNewScreenActivated().RemoveListener(onActivated); }

    // Needs a canvas group on the screen, which FadingTemplate adds.
    static float Alpha(const Engine::Ref<StackScreen>& screen) {
        return screen->GetComponent<Engine::UI::CanvasGroup>()->Alpha();
    }
    static float Y(const Engine::Ref<StackScreen>& screen) {
        return screen->GetComponent<Engine::RectTransform>()->AnchoredPosition().y;
    }
    // Reads the screen's own active flag, which says nothing of its alpha: a screen in the middle
    // of a fade counts as shown.
    static bool Shown(const Engine::Ref<StackScreen>& screen) { return screen->GameObject().ActiveSelf(); }

    // 0 is the plain first kind, 1 the same but left enabled when covered, 2 fades with activity
    // and is also told to stay enabled, and 3 has the slow background. StackA doesn't fade and
    // never reports to the listener.
    std::shared_ptr<StackNavigator> stack = MakeStack({
        FadingTemplate<Fading<0>>(Kind::InAppearingOutDisappear),
        FadingTemplate<Fading<1>>(Kind::InAppearingOutDisappear, true),
        FadingTemplate<Fading<2>>(Kind::InOutOnActivity, true),
        FadingTemplate<Fading<3>>(Kind::InAppearingOutDisappear, false, true),
        Template<StackA>(),
    });
    std::vector<std::string> activated;
    Utils::Events::Event<Engine::Ref<FadingStackScreen>>::Listener onActivated{
        [this](Engine::Ref<FadingStackScreen> screen) { activated.push_back(screen->Name()); }};
};

TEST_F(FadingScreens, APushedScreenFadesInWhileSlidingUpAndThenBecomesActive) {
    auto screen = stack->Push<Fading<0>>();
    EXPECT_EQ(Alpha(screen), 0);
    EXPECT_EQ(Y(screen), FadingStackScreen::VERTICAL_OFFSET);

    // Halfway through the 0.3 s fade, so alpha and offset must both lie strictly between their
    // ends. The next 0.2 s passes its end.
    loop.RunFor(0.15);
    EXPECT_GT(Alpha(screen), 0);
    EXPECT_LT(Alpha(screen), 1);
    EXPECT_LT(Y(screen), 0);
    EXPECT_TRUE(activated.empty()) << "the step waits for its transition";

    loop.RunFor(0.2);
    EXPECT_FLOAT_EQ(Alpha(screen), 1);
    EXPECT_FLOAT_EQ(Y(screen), 0);
    EXPECT_THAT(activated, ElementsAre("Fading<0>(Clone)"));
}

TEST_F(FadingScreens, ACoveredScreenOfTheFirstKindHidesUnlessLeftEnabled) {
    auto hiding = stack->Push<Fading<0>>();
    loop.RunFor(0.4);
    auto staying = stack->Push<Fading<1>>();
    loop.RunFor(0.4);
    EXPECT_FALSE(Shown(hiding));
    EXPECT_TRUE(Shown(staying));

    // A second instance of Fading<0> covers the screen. Unlike the first one it isn't hidden,
    // because its template sets the flag.
    stack->Push<Fading<0>>();
    loop.RunFor(0.4);
    EXPECT_TRUE(Shown(staying)) << "left enabled while covered";
    EXPECT_FLOAT_EQ(Alpha(staying), 1);
}

TEST_F(FadingScreens, AScreenOfTheSecondKindFadesWithEveryChangeOfActivity) {
    auto screen = stack->Push<Fading<2>>();
    EXPECT_EQ(Alpha(screen), 0) << "its appearing completed at once and its activation began the fade";
    loop.RunFor(0.1);
    EXPECT_GT(Alpha(screen), 0);
    EXPECT_LT(Alpha(screen), 1);
    loop.RunFor(0.3);
    EXPECT_FLOAT_EQ(Alpha(screen), 1);

    stack->Push<StackA>();
    // The fade-out is under way: still active, but no longer opaque. At 0.35 s it has ended and
    // the object is switched off.
    loop.RunFor(0.15);
    EXPECT_TRUE(Shown(screen));
    EXPECT_LT(Alpha(screen), 1);
    loop.RunFor(0.2);
    EXPECT_FALSE(Shown(screen)) << "deactivated when covered, whatever it was told to leave enabled";

    stack->Pop();
    loop.RunFor(0.05);
    EXPECT_TRUE(Shown(screen));
    loop.RunFor(0.3);
    EXPECT_FLOAT_EQ(Alpha(screen), 1);
    // Once for the first push and once for the return after the pop.
    EXPECT_EQ(activated.size(), 2u);
}

TEST_F(FadingScreens, PoppingOffAnotherOfTheFirstKindShowsTheLowerOneThroughTheFadeOut) {
    auto lower = stack->Push<Fading<0>>();
    loop.RunFor(0.4);
    auto upper = stack->Push<Fading<3>>();
    // Longer than the usual 0.4 s, because the background of Fading<3> needs 0.6 s and the lower
    // screen is hidden only after that.
    loop.RunFor(0.7);
    ASSERT_FALSE(Shown(lower));

    stack->Pop();
    EXPECT_TRUE(Shown(lower)) << "shown at once";
    int frames = 0;
    // The lower screen is checked on every frame, so a single frame without it fails the test. The
    // limit of 60 ends the loop if the upper screen is never released.
    for (; upper.IsAlive() && frames < 60; ++frames) {
        loop.RunFrame();
        ASSERT_TRUE(Shown(lower));
    }
    EXPECT_FALSE(upper.IsAlive()) << "released once its fade-out and its slower background were done";
    // 36 frames are 0.6 s at 60 frames a second, the length of the slow background. The fade alone
    // would be over after about 18.
    EXPECT_GE(frames, 36);
}

TEST_F(FadingScreens, TheBackgroundHidesAtOnceOnAppearingAndTakesPartInEveryFade) {
    auto screen = stack->Push<Fading<3>>();
    auto background = screen->GetComponent<SlowBackground>();
    // The instant hide comes first, so the background starts from nothing whatever state it was
    // created in.
    EXPECT_THAT(background->calls, ElementsAre("Hide 0ms", "Show 300ms"));

    // The screen's own fade ends at 0.3 s and the background at 0.6 s. Between them the screen is
    // opaque but not yet reported as active; at 0.7 s it is.
    loop.RunFor(0.4);
    EXPECT_FLOAT_EQ(Alpha(screen), 1);
    EXPECT_TRUE(activated.empty()) << "the slower background holds the step";
    loop.RunFor(0.3);
    EXPECT_EQ(activated.size(), 1u);

    stack->Pop();
    EXPECT_THAT(background->calls, ElementsAre("Hide 0ms", "Show 300ms", "Hide 300ms"));
}

TEST_F(FadingScreens, AScreenDestroyedMidFadeStopsItsChain) {
    auto lower = stack->Push<StackA>();
    auto screen = stack->Push<Fading<0>>();
    loop.RunFor(0.1);
    // A third of the way into the fade. The 0.5 s that follow exceed what was left of it, so a
    // chain that was still running would have reached its end and logged something.
    Engine::Destroy(screen->GameObject());
    loop.RunFor(0.5);
    EXPECT_THAT(recorder->log, ElementsAre("A.OnAppear", "A.OnBecameActive"))
        << "the screen below is never told it was covered";
    EXPECT_TRUE(activated.empty());
}

}  // namespace
}  // namespace NavigationTest
