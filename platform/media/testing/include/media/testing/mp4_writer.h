#pragma once
// MP4s made on the spot with FFmpeg's own encoders (MPEG-4 Visual, AAC sound), for tests:
// one flat colour per frame (or one over another) and, when asked, a sine tone under them.
#include <filesystem>
#include <vector>

#include "engine/math/color.h"

namespace MediaTesting {

struct Mp4Recipe {
    std::vector<Engine::Color32> frames;
    // The lower half of frame i, when given: shows which way up a reader takes the rows.
    std::vector<Engine::Color32> lowerHalves;
    int width = 64;
    int height = 48;
    int framesPerSecond = 10;
    double toneHertz = 440;  // 0: no sound stream
    int sampleRate = 22050;
};

// Throws std::runtime_error when FFmpeg refuses.
void WriteMp4(const std::filesystem::path& file, const Mp4Recipe& recipe);

}  // namespace MediaTesting
