#pragma once
// Image tests: a headless drawing context for a test case, and comparison of a drawn image with a
// reference PNG under tests/references/ by a per-channel tolerance and a share of pixels allowed
// to differ (software rasterisers differ slightly between versions).
//
// On a mismatch the actual image and a difference image (mismatching pixels red over a dimmed
// reference) are written to the temporary folder and their paths printed. With
// MOOBLE_UPDATE_REFERENCES=1 the actual image becomes the reference instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/rendering/graphics_device.h"
#include "engine/rendering/pixel_buffer.h"
#include "engine/rendering/scene_renderer.h"
#include "objects_test_support.h"

namespace RenderTest {

struct Tolerance {
    // Largest difference of a channel (0..255) for a pixel to match.
    int channel = 6;
    // Share of pixels allowed not to match.
    double mismatchShare = 0.005;
};

::testing::AssertionResult MatchesReference(const Engine::PixelBuffer& actual, const std::string& name,
                                            Tolerance tolerance = {});

std::filesystem::path ReferencePath(const std::string& name);

// A player loop with a headless device and renderer, the display set to kSize x kSize.
class SceneTest : public ObjectsTest::LoopTest {
  protected:
    static constexpr int kSize = 64;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static std::unique_ptr<Engine::GraphicsDevice> device;
    std::unique_ptr<Engine::SceneRenderer> renderer;
};

}  // namespace RenderTest
