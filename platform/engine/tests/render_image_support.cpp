/*
 * Compares a drawn frame with a stored PNG and provides the fixture that draws it. A comparison
 * passes or fails on the share of mismatching pixels, and it writes files when a reference is
 * updated or that share is too large. The device is made once for a test suite, and each test
 * makes its own renderer on it, so the renderer has to go before the device.
 */
#include "render_image_support.h"

#include <cstdlib>
#include <iostream>

#include "engine/rendering/display_size.h"
#include "engine/rendering/png.h"

namespace RenderTest {

using Engine::Color32;
using Engine::PixelBuffer;

// Shared by the fixtures derived from SceneTest. Suite teardown empties it, so the next suite
// makes a new device.
std::unique_ptr<Engine::GraphicsDevice> SceneTest::device;

namespace {
// Just the value "1" turns updating on; unset or "true" compares as usual.
bool Updating() {
    const char* value = std::getenv("MOOBLE_UPDATE_REFERENCES");
    return value && std::string(value) == "1";
}

// Takes the largest channel difference, not the sum, and counts alpha too. (10, 20, 30) against
// (14, 20, 23) with equal alpha gives 7, one more than the default tolerance of 6.
int ChannelDifference(Color32 a, Color32 b) {
    auto d = [](std::uint8_t x, std::uint8_t y) { return x > y ? x - y : y - x; };
    return std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b), d(a.a, b.a)});
}

std::filesystem::path OutputFolder() {
    auto folder = std::filesystem::temp_directory_path() / "mooble-image-tests";
    std::filesystem::create_directories(folder);
    return folder;
}
}  // namespace

std::filesystem::path ReferencePath(const std::string& name) {
    return std::filesystem::path(MOOBLE_ENGINE_TESTS_DIR) / "references" / (name + ".png");
}

::testing::AssertionResult MatchesReference(const PixelBuffer& actual, const std::string& name,
                                            Tolerance tolerance) {
    const auto reference = ReferencePath(name);
    // Comes before the check for existence, so that a new reference can be made. The test then
    // passes without comparing anything.
    if (Updating()) {
        std::filesystem::create_directories(reference.parent_path());
        Engine::Png::Write(reference, actual);
        std::cout << "updated reference " << reference << "\n";
        return ::testing::AssertionSuccess();
    }
    if (!std::filesystem::exists(reference))
        return ::testing::AssertionFailure()
               << "no reference " << reference << " (MOOBLE_UPDATE_REFERENCES=1 makes it)";
    const PixelBuffer expected = Engine::Png::Read(reference);
    // The loop below reads both images at the same coordinates, so their sizes must agree first.
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height())
        return ::testing::AssertionFailure()
               << "size " << actual.Width() << "x" << actual.Height() << " differs from the reference's "
               << expected.Width() << "x" << expected.Height();
    PixelBuffer difference(actual.Width(), actual.Height());
    long mismatches = 0;
    int worst = 0;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const Color32 e = expected.Get(x, y);
            const int d = ChannelDifference(actual.Get(x, y), e);
            worst = std::max(worst, d);
            // A difference equal to the tolerance still matches.
            const bool bad = d > tolerance.channel;
            mismatches += bad;
            difference.Set(x, y, bad ? Color32(255, 0, 0, 255) : Color32(e.r / 4, e.g / 4, e.b / 4, 255));
        }
    }
    // For 64 x 64 = 4096 pixels and the default share of 0.005, 20 mismatches pass (0.00488) and
    // 21 fail (0.00513).
    const double share = static_cast<double>(mismatches) / (actual.Width() * actual.Height());
    if (share <= tolerance.mismatchShare) return ::testing::AssertionSuccess();
    const auto folder = OutputFolder();
    const auto actualPath = folder / (name + ".actual.png");
    const auto differencePath = folder / (name + ".difference.png");
    Engine::Png::Write(actualPath, actual);
    Engine::Png::Write(differencePath, difference);
    return ::testing::AssertionFailure()
           << name << ": " << mismatches << " pixels (" << share * 100 << " %) differ by more than "
           << tolerance.channel << " (worst " << worst << "); actual " << actualPath << ", difference "
           << differencePath;
}

void SceneTest::SetUpTestSuite() {
    if (!device) device = Engine::GraphicsDevice::Headless();
}

void SceneTest::TearDownTestSuite() {
    device.reset();
}

void SceneTest::SetUp() {
    Engine::DisplaySize::Set(kSize, kSize);
    renderer = std::make_unique<Engine::SceneRenderer>(*device, Engine::SceneRenderer::DefaultShaderFolder());
}

void SceneTest::TearDown() {
    // The renderer was built on the device, which suite teardown may drop right after the last
    // test.
    renderer.reset();
    // The display size is global and would otherwise carry over into later tests.
    Engine::DisplaySize::Reset();
}

}  // namespace RenderTest
