/*
 * Draws a scene whose image data, texture name and font family cannot be resolved, and checks that
 * each is replaced by a visible fallback and reported once. The log is captured from the start,
 * two frames are drawn, and then the messages and the pixels of the second frame are checked.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/log.h"
#include "engine/rendering/font.h"
#include "render_ui_support.h"

using namespace Engine;
using namespace RenderTest;

namespace {

class RenderPlaceholderTest : public UiImageTest {};

}  // namespace

TEST_F(RenderPlaceholderTest, MissingTexturesAndFontsDrawFallbacksWithOneErrorEach) {
    LogCapture log;
    auto unreadable = std::make_shared<Texture2D>(2, 2);
    unreadable->SetName("Sprites/Broken.png");
    // The first four bytes are those of a real PNG signature and the rest are not, so a check of
    // the opening letters alone would let this through.
    const std::array<std::uint8_t, 12> notPng{0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(unreadable->LoadImage(notPng));
    Quad("unreadable", TextureMaterial(unreadable), {-0.5f, 0, 0}, 0.9f);
    Quad("unnamed", TextureMaterial(Texture2D::Placeholder("Textures/Lips", "no texture asset of that name")),
         {0.5f, 0, 0}, 0.9f);
    auto canvas = MakeCanvas("Canvas");
    auto label = UiTest::UiWorld::MakeRect("Label", canvas, {0, 0, kUiSize, 28})
                     ->GameObject()
                     .AddComponent<UI::Text>();
    label->SetFont(Font::Create("No Such Family Anywhere"));
    label->SetFontSize(20);
    label->SetText("Hello");

    // Drawn twice on purpose: a fallback that logged whenever it is drawn would give more than
    // three errors.
    Draw();
    const PixelBuffer frame = Draw();

    const auto errors = log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 3u) << "one each, not one a frame";
    // The errors are expected in the order the scene caused them: the failed load, the named
    // placeholder, then the font.
    EXPECT_NE(errors[0].find("Sprites/Broken.png"), std::string::npos);
    EXPECT_NE(errors[1].find("Textures/Lips"), std::string::npos);
    EXPECT_NE(errors[2].find("No Such Family Anywhere"), std::string::npos);
    // Made 2 texels wide, the texture has taken on the placeholder's size after the failed load.
    EXPECT_EQ(unreadable->Width(), 8);
    const Color32 magenta(255, 0, 255, 255), black(0, 0, 0, 255);
    // Each quad is 58 pixels across for 8 texels: its bottom-left square is magenta.
    EXPECT_EQ(frame.Get(10, 40), magenta);
    EXPECT_EQ(frame.Get(40, 40), black);
    EXPECT_EQ(frame.Get(74, 40), magenta);
    EXPECT_TRUE(MatchesReference(frame, "missing_texture_and_font"));
}
