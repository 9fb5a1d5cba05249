// The root canvas lays the screens out at the portrait reference size whatever the window's size.
#include <gmock/gmock.h>

#include "app_test_world.h"
#include "engine/objects/rect_transform.h"
#include "engine/ui/screen.h"

namespace AppTest {
namespace {

class RootCanvas : public AppWorld {
  protected:
    ~RootCanvas() override { Engine::Screen::Reset(); }
};

TEST_F(RootCanvas, ShowsTheSameLayoutInTheWindowAndTheHeadlessFrame) {
    Engine::Screen::SetSize(540, 960);
    Start();
    for (const int width : {540, 1080}) {
        SCOPED_TRACE(width);
        Engine::Screen::SetSize(width, width * 16 / 9);
        loop.RunFrame();
        auto canvas = app->Ui().Canvas();
        ASSERT_TRUE(canvas);
        Engine::UI::Canvas::ForceUpdateCanvases();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), static_cast<float>(width) / 1080);
        const auto& rect = canvas->GetComponent<Engine::RectTransform>()->Rect();
        EXPECT_NEAR(rect.width, 1080, 0.01f);
        EXPECT_NEAR(rect.height, 1920, 0.01f);
    }
}

}  // namespace
}  // namespace AppTest
