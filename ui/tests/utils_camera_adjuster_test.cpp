/*
 * Checks how the size of an orthographic camera follows from a target size and the proportions of
 * the screen, and how later changes are applied. Tests set the screen before they create the
 * camera, because the adjuster computes the size as soon as it is added. From then on `AdjustSize`
 * gives a new target, at once or animated. A screen that changed afterwards is taken up here
 * through a forced `AdjustSize` or through `ApplyManually`.
 */
#include <gmock/gmock.h>

#include <ostream>
#include <string>

#include "engine/log.h"
#include "engine/rendering/camera.h"
#include "ui/utils/camera_adjuster.h"
#include "widgets_test_world.h"

using namespace Engine;
using Utils::CameraAdjuster;

namespace {

struct FramingCase {
    const char* name;
    int width;
    int height;
    float targetSize;
    // For phones this is the target times the screen's height over width, divided by 16/9. At 1080
    // x 2400 the ratio is 2.222, a factor of 1.25, so 8.5 becomes 10.625. At 1000 x 1500 it is
    // 1.5, a factor of 0.84375, giving 7.171875. Below 1.5 the screen counts as a tablet and the
    // target is used unchanged.
    float orthographicSize;
};
void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

// Phones are framed as a 16:9 phone: taller ones widen the view. Tablets show the target size.
const FramingCase kFramings[] = {
    {"Phone16x9", 1080, 1920, 8.5f, 8.5f},
    {"TallPhone", 1080, 2400, 8.5f, 10.625f},
    {"ExactlyThreeToTwoIsAPhone", 1000, 1500, 8.5f, 7.171875f},
    {"Tablet4x3", 1536, 2048, 8.5f, 8.5f},
    {"LandscapeTablet", 2048, 1536, 8.5f, 8.5f},
    {"OtherTarget", 1080, 2400, 5, 6.25f},
};

class CameraAdjusterTest : public WidgetsTest::UiWorld {
  public:
    // The renderer's display follows the screen.
    static void SetScreen(int width, int height) { Screen::SetSize(width, height); }
    // The camera has to be added before the adjuster, which reports an error when its object has
    // none. `adjuster` refers to the latest one made.
    Ref<Camera> MakeCamera(float targetSize = 8.5f) {
        auto object = GameObject::Create("Camera");
        auto camera = object->AddComponent<Camera>();
        camera->SetOrthographic(true);
        adjuster = object->AddComponent<CameraAdjuster>(targetSize);
        return camera;
    }
    Ref<CameraAdjuster> adjuster;
};

class CameraFramingTest : public CameraAdjusterTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(CameraFramingTest, TheSizeWhenCreated) {
    const auto& c = GetParam();
    SetScreen(c.width, c.height);
    auto camera = MakeCamera(c.targetSize);
    EXPECT_NEAR(camera->OrthographicSize(), c.orthographicSize, 1e-4f);
    // The adjuster keeps the size it was asked for, not the one derived for the screen.
    EXPECT_EQ(adjuster->TargetSize(), c.targetSize);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFramingTest, ::testing::ValuesIn(kFramings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraAdjusterTest, TheAspectItFramesFor) {
    SetScreen(1080, 2400);
    EXPECT_FLOAT_EQ(CameraAdjuster::TargetHWAspectRatio(), 16.0f / 9.0f);
    // A tablet is framed for its own ratio, 2048 / 1536 = 1.333, so the factor is 1 and the target
    // size stays as it is.
    SetScreen(1536, 2048);
    EXPECT_FLOAT_EQ(CameraAdjuster::TargetHWAspectRatio(), 2048.0f / 1536.0f);
}

TEST_F(CameraAdjusterTest, AnAnimatedChangeEasesInOverItsDuration) {
    SetScreen(1080, 1920);
    auto camera = MakeCamera();
    adjuster->AdjustSize(10, true, 1);
    // The new target is stored at once, but the camera has not moved before the first frame.
    EXPECT_EQ(camera->OrthographicSize(), 8.5f);
    EXPECT_EQ(adjuster->TargetSize(), 10);
    loop.RunFor(0.5);
    // In-quart: a sixteenth of the way at half time.
    EXPECT_NEAR(camera->OrthographicSize(), 8.5f + 1.5f / 16, 0.02f);
    // Brings the total to 1.05 s, just past the animation's one second.
    loop.RunFor(0.55);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10);
}

TEST_F(CameraAdjusterTest, ALaterChangeReplacesOneStillRunning) {
    SetScreen(1080, 1920);
    auto camera = MakeCamera();
    adjuster->AdjustSize(12, true, 2);
    loop.RunFor(0.2);
    adjuster->AdjustSize(9, true, 0.5f);
    // Outlasts both animations; if the first were still running, it would end at 12.
    loop.RunFor(3);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 9);
    adjuster->AdjustSize(11, true, 1);
    loop.RunFor(0.2);
    // A change without animation must stop a running one as well, or the camera would drift on to
    // 11.
    adjuster->AdjustSize(7, false, 0, false);
    loop.RunFor(2);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7);
}

TEST_F(CameraAdjusterTest, TheSameTargetDoesNothingUnlessForced) {
    SetScreen(1080, 1920);
    auto camera = MakeCamera();
    SetScreen(1080, 2400);
    // One single precision step above 8.5, so targets are compared with a tolerance. The screen is
    // already taller, and a recalculation would have given 10.625.
    adjuster->AdjustSize(8.5f + 1e-6f);
    EXPECT_EQ(camera->OrthographicSize(), 8.5f);
    adjuster->AdjustSize(8.5f, false, 0.5f, true);
    EXPECT_NEAR(camera->OrthographicSize(), 10.625f, 1e-4f);
    SetScreen(1536, 2048);
    // Recomputes from the stored target for the current screen, a tablet now, which brings the
    // size back to 8.5.
    adjuster->ApplyManually();
    EXPECT_NEAR(camera->OrthographicSize(), 8.5f, 1e-4f);
}

TEST_F(CameraAdjusterTest, AnObjectWithoutACameraIsReported) {
    LogCapture log;
    // The missing camera is logged as an exception; adding the component does not throw.
    GameObject::Create("NoCamera")->AddComponent<CameraAdjuster>();
    EXPECT_TRUE(log.Contains(LogType::Exception, "CameraAdjuster on 'NoCamera' needs a Camera"));
}

}  // namespace
