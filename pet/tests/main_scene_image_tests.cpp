#include <gtest/gtest.h>

#include "engine/rendering/display_size.h"
#include "main_scene_support.h"
#include "pet/scene/main_scene.h"
#include "render_image_support.h"

namespace {

using namespace Game::Mooble::Scene;

class MainSceneImageTest : public RenderTest::SceneTest {
  protected:
    static constexpr int kWidth = 270, kHeight = 480;

    void SetUp() override {
        SceneTest::SetUp();
        Engine::DisplaySize::Set(kWidth, kHeight);
    }
};

// The pet's extent: its pink in the frame's middle column (rows count from the bottom; the mouth
// lies between) and the run through the row a third of the way up it.
struct Extent {
    int left = -1, right = -1, bottom = -1, top = -1;
};

bool IsPink(Engine::Color32 c) {
    return c.r >= 150 && c.r - c.g >= 20 && c.b >= c.g;
}

Extent PetExtent(const Engine::PixelBuffer& frame) {
    Extent extent;
    const int middle = frame.Width() / 2;
    for (int y = 0; y < frame.Height(); ++y)
        if (IsPink(frame.Get(middle, y))) {
            if (extent.bottom < 0) extent.bottom = y;
            extent.top = y;
        }
    if (extent.bottom < 0) return extent;
    const int row = (extent.bottom * 2 + extent.top) / 3;
    for (extent.left = middle; extent.left > 0 && IsPink(frame.Get(extent.left - 1, row));) --extent.left;
    for (extent.right = middle; extent.right + 1 < frame.Width() && IsPink(frame.Get(extent.right + 1, row));)
        ++extent.right;
    return extent;
}

// The whole pet stands in the middle of the frame, in the lower half below the header's room,
// not cut off by any edge.
TEST_F(MainSceneImageTest, ThePetStandsInItsRoom) {
    BuildMainScene(&MainSceneTesting::GeneratedCatalog());
    Frame();
    renderer->RenderFrame();
    const auto frame = renderer->ReadDisplay();
    const auto pet = PetExtent(frame);
    ASSERT_GE(pet.bottom, 0) << "no pink pet drawn";
    EXPECT_GT(pet.left, kWidth / 8);
    EXPECT_LT(pet.right, kWidth * 7 / 8);
    // Lit from the left, its shaded right side is darker than pink.
    EXPECT_NEAR((pet.left + pet.right) / 2, kWidth / 2, 12);
    EXPECT_GT(pet.bottom, kHeight / 8);
    EXPECT_LT(pet.top, kHeight * 3 / 4);
    EXPECT_GT(pet.top - pet.bottom, kHeight / 5);
    EXPECT_TRUE(RenderTest::MatchesReference(frame, "main_scene_pet_in_room"));
}

}  // namespace
