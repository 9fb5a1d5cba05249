/*
 * Checks the PNG reader and writer against each other, through files and through memory, and then
 * their errors. Generated pixels that differ by column and row go out and must come back byte for
 * byte; damaged data, an absent file and an empty image must each throw.
 */
#include <gmock/gmock.h>

#include "engine/exceptions.h"
#include "engine/rendering/png.h"
#include "engine/testing/temp_dir.h"

using namespace Engine;
using ::testing::HasSubstr;

namespace {
// Red grows by 40 a column and green by 40 a row, so a swapped axis or a flip shows. Alpha falls
// by one a column to catch a lost alpha channel. Width and height must stay at 7 or less, as 7 *
// 40 = 280 no longer fits a byte.
PixelBuffer Sample(int width, int height) {
    PixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.Set(x, y,
                       Color32(static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40), 7,
                               static_cast<std::uint8_t>(255 - x)));
    return pixels;
}
}  // namespace

TEST(RenderPngTest, RoundTripsPixelsBottomRowFirst) {
    StorageTesting::TempDir folder;
    for (auto [width, height] : {std::pair{1, 1}, {3, 2}, {5, 6}}) {
        const PixelBuffer pixels = Sample(width, height);
        Png::Write(folder / "image.png", pixels);
        const PixelBuffer read = Png::Read(folder / "image.png");
        ASSERT_EQ(read.Width(), width);
        ASSERT_EQ(read.Height(), height);
        EXPECT_EQ(read.Data(), pixels.Data()) << width << "x" << height;
    }
    // The first row of the file is the top one.
    const auto bytes = Png::Encode(Sample(1, 2));
    const PixelBuffer top = Png::Decode(bytes);
    // Green is 1 * 40 = 40 in the upper row and 0 in the lower one, so a flip on only one side of
    // the round trip would give 0 here.
    EXPECT_EQ(top.Get(0, 1).g, 40);
}

TEST(RenderPngTest, BadOrTruncatedDataIsAFormatError) {
    const auto bytes = Png::Encode(Sample(5, 6));
    const std::vector<std::uint8_t> truncated(bytes.begin(),
                                              bytes.begin() + static_cast<long>(bytes.size() / 2));
    // Eight bytes are just the PNG signature, with no chunk after it.
    const std::vector<std::uint8_t> headerOnly(bytes.begin(), bytes.begin() + 8);
    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    for (const auto* data : {&truncated, &headerOnly, &text})
        EXPECT_THROW(Png::Decode(*data), System::FormatException);

    StorageTesting::TempDir folder;
    // Caught by hand because the message must name the file; FAIL is reached only if nothing is
    // thrown.
    try {
        Png::Read(folder / "absent.png");
        FAIL();
    } catch (const System::Exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("absent.png"));
    }
    EXPECT_THROW(Png::Encode(PixelBuffer()), System::ArgumentException);
}
