// The splash screen and the pet's root screen on the root stack.
#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/scenes/scene_manager.h"
#include "shell_test_world.h"
#include "ui/shell/mooble_screen.h"
#include "ui/shell/splash/bootstrap_ui_screen.h"

namespace ShellTest {
namespace {

using Services::Bootstrap::AppBootstrappedSignal;
using UI::Shell::BootstrapUIScreen;
using UI::Shell::MoobleScreen;

// The world is composed in the constructor, so `root` can be used from the first line of a test.
// Templates that a test body puts into `moreRootScreens` would come too late to be installed.
class ShellScreens : public ShellWorld {
  protected:
    ShellScreens() { Compose(); }

    // What the scene "Main" was given under "MainScreenParamId".
    static std::string MainScreenParam() {
        auto* scene = Engine::SceneManager::GetSceneByName("Main");
        // A missing scene gives a readable marker, so the comparison fails with text instead of
        // dereferencing null.
        if (!scene) return "<not loaded>";
        return *Di::SceneContext::Find(*scene)->ContainerPtr()->ResolveId<std::string>(
            MoobleScreen::MainScreenParamId);
    }
};

struct FirstScreenCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // Absent: the opener binds only the on-loaded callback.
    std::optional<std::string> firstScreen;
    std::string expected;

    friend void PrintTo(const FirstScreenCase& c, std::ostream* os) { *os << c.name; }
};

class MoobleFirstScreen : public ShellScreens, public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(MoobleFirstScreen, MoobleScreenLoadsMainAndHandsItTheFirstScreensName) {
    int loaded = 0;
    auto count = [&loaded] { ++loaded; };
    const auto& c = GetParam();
    // Without a first screen only the callback is bound, so nothing names a screen and the
    // expected name is the one the shell falls back to.
    root->ResetTo<MoobleScreen>(c.firstScreen ? MoobleScreen::GetContextDecorator(count, *c.firstScreen)
                                              : Utils::Screens::SceneScreen::GetContextDecorator(count));
    // The callback marks the moment from which the scene and its context can be read.
    loop.RunUntil([&] { return loaded > 0; }, 30);
    EXPECT_EQ(MainScreenParam(), c.expected);
    EXPECT_EQ(root->Current().As<MoobleScreen>()->MainSceneId(), c.expected);

    // Back on top of a screen pushed over it, the loaded scene is neither loaded nor announced again.
    root->Push<CoverScreen>();
    root->Pop();
    // These frames give a second load or a second callback time to show up before the counters are
    // read.
    loop.RunFrames(5);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(mainBuilds, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Openers, MoobleFirstScreen,
    ::testing::Values(FirstScreenCase{"MainScreen", "MainScreen", "MainScreen"},
                      FirstScreenCase{"Chat", "MainAssistantScreen", "MainAssistantScreen"},
                      FirstScreenCase{"NothingNamed", std::nullopt, "MainAssistantScreen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellScreens, SplashHidesTheBarAndPopsItselfOnceTheStartUpIsDone) {
    // Capturing has to begin before the push, because the first message is logged during it.
    Engine::LogCapture log;
    auto splash = root->Push<BootstrapUIScreen>();
    EXPECT_EQ(log.Messages(Engine::LogType::Warning), std::vector<std::string>{"Bootstrap UI Showed"});

    auto first = splash->HeaderSetup(), second = splash->HeaderSetup();
    EXPECT_NE(first, second) << "a new setup on every read";
    EXPECT_FALSE(first->headerEnabled);
    EXPECT_FALSE(first->settingsButtonEnabled);
    EXPECT_FALSE(first->closeButtonHandler);
    EXPECT_FLOAT_EQ(first->fadeDuration, 0.2f);

    loop.RunFrames(2);
    Bus().Fire(AppBootstrappedSignal{});
    // The pop happens inside `Fire`; no frame has to run for the stack to be empty.
    EXPECT_EQ(root->StackSize(), 0);
    // A second signal, sent before another frame runs, must neither pop again nor log a second
    // "Bootstrap UI Closed"; the exact list below would show the extra message.
    Bus().Fire(AppBootstrappedSignal{});
    loop.RunFrames(2);
    EXPECT_FALSE(splash.IsAlive());
    EXPECT_EQ(log.Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"Bootstrap UI Showed", "Bootstrap UI Closed"}));
}

TEST_F(ShellScreens, SplashLeavesAScreenThatCoversIt) {
    root->Push<BootstrapUIScreen>();
    auto cover = root->Push<CoverScreen>();
    Bus().Fire(AppBootstrappedSignal{});
    loop.RunFrames(2);
    // The signal arrives while the splash is not on top. Popping blindly would remove the cover,
    // so both screens have to stay.
    EXPECT_EQ(root->StackSize(), 2);
    EXPECT_EQ(root->Current(), cover);
}

TEST_F(ShellScreens, ASplashTakenOffBeforeTheSignalHearsNothing) {
    auto splash = root->Push<BootstrapUIScreen>();
    root->ResetTo<CoverScreen>();
    loop.RunFrames(2);
    ASSERT_FALSE(splash.IsAlive());
    // Only the cover is left on the stack. A handler that outlived the splash could pop it or
    // touch the destroyed screen.
    Bus().Fire(AppBootstrappedSignal{});
    EXPECT_EQ(root->StackSize(), 1);
}

}  // namespace
}  // namespace ShellTest
