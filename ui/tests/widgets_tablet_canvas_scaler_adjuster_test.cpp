/*
 * Checks at several screen sizes that TabletDetector and TabletCanvasScalerAdjuster agree: a
 * tablet screen gives the canvas scaler a width-or-height match of 1, any other screen tried here
 * gives 0. An object with no scaler must be left alone without a log entry.
 */
#include <gmock/gmock.h>

#include <ostream>
#include <string>

#include "engine/log.h"
#include "engine/ui/canvas_scaler.h"
#include "ui/utils/tablet_detector.h"
#include "ui/widgets/tablet_canvas_scaler_adjuster.h"
#include "widgets_test_world.h"

using namespace Engine;
using namespace Engine::UI;
using ::UI::Widgets::TabletCanvasScalerAdjuster;

namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
    bool tablet;
};
// GoogleTest finds this by its name and prints a failing case by its label instead of its raw
// bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// The limit is pinned from both sides: 1500 / 1000 = 1.5 is no tablet, 1499 / 1000 = 1.499 is one.
const ScreenCase kScreens[] = {
    {"Phone16x9", 1080, 1920, false},         {"TallPhone", 1080, 2400, false},
    {"ExactlyThreeToTwo", 1000, 1500, false}, {"JustBelowThreeToTwo", 1000, 1499, true},
    {"Tablet4x3", 1536, 2048, true},          {"Landscape", 2048, 1536, true},
};

class TabletTest : public WidgetsTest::UiWorld, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TabletTest, DetectionAndTheScalerMatch) {
    const auto& c = GetParam();
    Screen::SetSize(c.width, c.height);
    EXPECT_EQ(Utils::TabletDetector::IsTablet(), c.tablet);

    auto canvas = MakeCanvas();
    auto scaler = canvas->GameObject().AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    // No frame runs before the check, so the match must be set while the component is being added.
    canvas->GameObject().AddComponent<TabletCanvasScalerAdjuster>();
    EXPECT_EQ(scaler->MatchWidthOrHeight(), c.tablet ? 1.0f : 0.0f);
}

// GoogleTest needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Screens, TabletTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on the parameterised fixture: it runs once and must not call GetParam.
TEST_F(TabletTest, AnObjectWithoutAScalerIsLeftAlone) {
    Screen::SetSize(1536, 2048);
    LogCapture log;
    auto canvas = MakeCanvas();
    canvas->GameObject().AddComponent<TabletCanvasScalerAdjuster>();
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
