// The splash screen's progress bar following the start-up's progress reports.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/objects/rect_transform.h"
#include "shell_test_world.h"
#include "ui/components/p_text.h"
#include "ui/shell/splash/bootstrap_ui_screen.h"
#include "ui/shell/splash/splash_screen_progress_bar.h"

namespace ShellTest {
namespace {

using UI::Shell::BootstrapUIScreen;
using UI::Shell::SplashScreenProgressBar;

constexpr float FullWidth = 704;  // the splash template's bar, inside its track

// Each test starts with the splash on the root stack and references to its bar, fill and label
// already looked up. The world must be composed before the push, since `root` is empty until then.
class SplashProgress : public ShellWorld {
  protected:
    SplashProgress() {
        Compose();
        splash = root->Push<BootstrapUIScreen>();
        bar = splash->GameObject().GetComponentInChildren<SplashScreenProgressBar>();
        // Picked by its position in the hierarchy, so reordering the template would yield another
        // rect; StartsAtTenPercent checks its name for that reason.
        fill = bar->GameObject().GetComponentsInChildren<Engine::RectTransform>()[1];
        label = bar->GameObject().GetComponentInChildren<UI::Components::PText>();
    }

    float FillWidth() const { return fill->Rect().width; }
    std::string Label() const { return label->Text(); }
    // Past the 0.2 s of a report's animations.
    void Settle() { loop.RunFor(0.25); }

    Engine::Ref<BootstrapUIScreen> splash;
    Engine::Ref<SplashScreenProgressBar> bar;
    Engine::Ref<Engine::RectTransform> fill;
    Engine::Ref<UI::Components::PText> label;
};

TEST_F(SplashProgress, StartsAtTenPercent) {
    EXPECT_EQ(fill->GameObject().Name(), "Fill");
    // A tenth of the full width: 704 * 0.1 = 70.4.
    EXPECT_FLOAT_EQ(FillWidth(), FullWidth * 0.1f);
    EXPECT_EQ(Label(), "10%");
    EXPECT_EQ(bar->Progress(), 10);
}

TEST_F(SplashProgress, FollowsEachReport) {
    struct Report {
        float progress;
        // Serves twice: as the text expected on screen, and as the expected percentage, since
        // `std::stoi` stops at the percent sign and reads 30 from "30%".
        const char* label;
    };
    // The start-up's own values in single precision, then a lower report that counts back.
    const Report reports[] = {
        {0.3f, "30%"},  {0.5f, "50%"},  {0.7f, "70%"}, {0.89f, "89%"}, {0.9f + 0.1f * 0.5f, "95%"},
        {0.99f, "99%"}, {1.0f, "100%"}, {0.3f, "30%"}};
    for (const auto& report : reports) {
        SCOPED_TRACE(report.label);
        ReportProgress(report.progress);
        // Read before any time has passed, while the label and the width are still to be animated.
        EXPECT_EQ(bar->Progress(), std::stoi(report.label)) << "the percentage is taken at once";
        Settle();
        EXPECT_EQ(Label(), report.label);
        // With 0.5 the fill ends at 352 of 704; the tolerance absorbs single precision rounding.
        EXPECT_NEAR(FillWidth(), FullWidth * report.progress, 1e-3);
    }
}

TEST_F(SplashProgress, CountsWithThePercentSignAtEveryStep) {
    ReportProgress(0.9f);
    // Half of the 0.2 s animation, so both the label and the width must lie strictly between the
    // old 10% and the new 90%.
    loop.RunFor(0.1);
    const auto midway = Label();
    // Stops the test here on an empty label, because `back()` on an empty string is undefined and
    // `std::stoi` would throw.
    ASSERT_FALSE(midway.empty());
    EXPECT_EQ(midway.back(), '%');
    const int shown = std::stoi(midway);
    EXPECT_GT(shown, 10);
    EXPECT_LT(shown, 90);
    EXPECT_GT(FillWidth(), FullWidth * 0.1f);
    EXPECT_LT(FillWidth(), FullWidth * 0.9f);
}

TEST_F(SplashProgress, AQuickReportGlidesOnFromWhereTheLastOneGot) {
    ReportProgress(0.7f);
    loop.RunFor(0.1);
    const float reached = FillWidth();
    ReportProgress(0.3f);
    // A single frame shows that the fill turns back at once, yet has not jumped to its new goal of
    // 704 * 0.3 = 211.2.
    loop.RunFrame();
    EXPECT_LT(FillWidth(), reached) << "the first animation is stopped, the new one starts from its width";
    EXPECT_GT(FillWidth(), FullWidth * 0.3f);
    // Long enough for the first animation to have ended too, so a count left running would have
    // written "70%" over the label.
    Settle();
    EXPECT_NEAR(FillWidth(), FullWidth * 0.3f, 1e-3);
    EXPECT_EQ(Label(), "30%") << "the newer count wins over the one still running";
}

TEST_F(SplashProgress, GoneWithItsScreen) {
    Bus().Fire(Services::Bootstrap::AppBootstrappedSignal{});
    loop.RunFrames(2);
    ASSERT_FALSE(bar.IsAlive());
    // The bar is gone, so this report must reach nothing that belonged to it. The test has no
    // further expectation: it passes if the report and the frames after it do no harm.
    ReportProgress(0.5f);
    loop.RunFrames(2);
}

}  // namespace
}  // namespace ShellTest
