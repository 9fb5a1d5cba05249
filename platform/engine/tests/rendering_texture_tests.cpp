/*
 * Exercises pixel access, sampling, size limits and the end of readability on Texture2D, then the
 * creation, release and pooling of RenderTexture. Pixel coordinates outside a texture are allowed
 * and are brought back inside by the wrap mode of each axis, so one coordinate can mean different
 * pixels as the mode changes. The pool of temporary textures is static and outlives a single test,
 * so its test counts from what it finds there.
 */
#include <gtest/gtest.h>

#include "engine/exceptions.h"
#include "engine/rendering/render_texture.h"
#include "engine/rendering/texture_2d.h"

using namespace Engine;

TEST(Texture2D, PixelsWriteReadAndWrapByTheWrapMode) {
    Texture2D texture(4, 2);
    EXPECT_EQ(texture.GetPixel(3, 1), Color::Clear());
    texture.SetPixel(0, 0, {1, 0.5f, 0, 1});
    // Half intensity is 127.5 of 255 and is rounded up to 128.
    EXPECT_EQ(Color32(texture.GetPixel(0, 0)), Color32(255, 128, 0, 255));

    texture.SetWrapMode(TextureWrapMode::Repeat);
    EXPECT_EQ(texture.GetPixel(4, 2), texture.GetPixel(0, 0));
    EXPECT_EQ(texture.GetPixel(-4, -2), texture.GetPixel(0, 0));
    texture.SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(texture.GetPixel(-7, -1), texture.GetPixel(0, 0));
    // Writes follow the wrap mode too: under Clamp, (9, 9) lands on the last pixel, (3, 1).
    texture.SetPixel(9, 9, Color::White());
    EXPECT_EQ(texture.GetPixel(3, 1), Color::White());

    auto pixels = texture.GetPixels32();
    EXPECT_EQ(pixels.size(), 8u);
    // Pixels are listed row by row, so (3, 1) in a texture four wide is entry 1 * 4 + 3 = 7.
    EXPECT_EQ(pixels[7], Color32(255, 255, 255, 255));
    EXPECT_THROW(texture.SetPixels32(std::vector<Color32>(3)), System::ArgumentException);
}

TEST(Texture2D, BilinearSamplingBlendsNeighbours) {
    Texture2D texture(2, 1);
    texture.SetWrapMode(TextureWrapMode::Clamp);
    texture.SetPixel(0, 0, Color::Black());
    texture.SetPixel(1, 0, Color::White());
    // Pixel centres lie at u = 0.25 and 0.75. Sampling at 0.5 is midway and gives an even mix;
    // sampling at 0.25 hits the first centre and gives pure black.
    EXPECT_EQ(texture.GetPixelBilinear(0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(texture.GetPixelBilinear(0.25f, 0.5f), Color::Black());
}

TEST(Texture2D, ApplyPublishesAndCanEndReadability) {
    Texture2D texture(1, 1);
    texture.Apply();
    EXPECT_EQ(texture.UpdateCount(), 1u);
    // The second argument ends readability. From then on GetPixel and SetPixel throw, while
    // Pixels() still answers.
    texture.Apply(false, true);
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_THROW(texture.GetPixel(0, 0), System::InvalidOperationException);
    EXPECT_THROW(texture.SetPixel(0, 0, Color::Red()), System::InvalidOperationException);
    EXPECT_EQ(texture.Pixels().Width(), 1);
}

TEST(Texture2D, SizesOutsideTheLimitsAreRefused) {
    EXPECT_THROW(Texture2D(0, 4), System::ArgumentOutOfRangeException);
    EXPECT_THROW(Texture2D(4, PixelBuffer::kMaxSide + 1), System::ArgumentOutOfRangeException);
    Texture2D texture(2, 2);
    // Reinitialising changes the size in place, and the pixel list follows: 3 * 1 entries instead
    // of 4.
    texture.Reinitialize(3, 1, TextureFormat::RGB24);
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(texture.GetPixels32().size(), 3u);
    EXPECT_THROW(RenderTexture(4, 4, 8), System::ArgumentOutOfRangeException);
}

TEST(RenderTexture, PixelsExistWhileCreated) {
    RenderTexture texture(8, 4, 24);
    EXPECT_FALSE(texture.IsCreated());
    // The constructor creates no pixels; asking for the render target does. Release() drops them
    // again but keeps the size.
    texture.RenderTarget().Set(1, 1, Color32(1, 2, 3, 4));
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(texture.Pixels().Get(1, 1), Color32(1, 2, 3, 4));
    texture.Release();
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(texture.Width(), 8);
}

TEST(RenderTexture, TemporaryTexturesAreReusedByKind) {
    const int before = RenderTexture::PooledCount();
    auto a = RenderTexture::GetTemporary(32, 16, 24);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::PooledCount(), before + 1);
    // The same kind comes back as the very same object, which also takes it out of the pool, so it
    // can be released again below.
    EXPECT_EQ(RenderTexture::GetTemporary(32, 16, 24), a);
    EXPECT_NE(RenderTexture::GetTemporary(32, 16, 0), a);

    RenderTexture::ReleaseTemporary(a);
    // A texture already in the pool cannot be released twice, and one that did not come from
    // GetTemporary is refused as well.
    EXPECT_THROW(RenderTexture::ReleaseTemporary(a), System::ArgumentException);
    EXPECT_THROW(RenderTexture::ReleaseTemporary(std::make_shared<RenderTexture>(2, 2)),
                 System::ArgumentException);

    // Each round asks for a different width. With equal widths the texture just released would be
    // handed out again and the pool would never reach its cap.
    for (int i = 0; i < RenderTexture::kMaxPooled + 4; ++i)
        RenderTexture::ReleaseTemporary(RenderTexture::GetTemporary(1 + i, 1));
    EXPECT_EQ(RenderTexture::PooledCount(), RenderTexture::kMaxPooled);
}

TEST(Texture2D, WrapModesApplyPerAxisAndMirrorReflects) {
    Texture2D texture(3, 2);
    // Each column gets its own shade of red, so a wrong column shows up in the comparison.
    for (int x = 0; x < 3; ++x) texture.SetPixel(x, 0, Color(static_cast<float>(x) / 4, 0, 0, 1));
    texture.SetWrapModeU(TextureWrapMode::Mirror);
    texture.SetWrapModeV(TextureWrapMode::Clamp);
    struct Case {
        int x;
        int expected;
    };
    // Mirroring three columns repeats 0 1 2 2 1 0, with the edge column doubled: 3 reads column 2,
    // 6 starts over at 0, and -1 reads 0. Row -5 clamps to row 0.
    for (const Case c : {Case{3, 2}, Case{4, 1}, Case{5, 0}, Case{6, 0}, Case{-1, 0}, Case{-2, 1}})
        EXPECT_EQ(texture.GetPixel(c.x, -5), texture.GetPixel(c.expected, 0)) << c.x;
    texture.SetWrapModeV(TextureWrapMode::Repeat);
    EXPECT_EQ(texture.GetPixel(0, 2), texture.GetPixel(0, 0));
    // Only the vertical mode changed: row 2 wraps to 0, while column 4 is still mirrored to 1.
    EXPECT_EQ(texture.GetPixel(4, 2), texture.GetPixel(1, 0));
}
