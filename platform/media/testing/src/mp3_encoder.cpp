/*
 * Synthesises a sine in memory and encodes it in one go with LAME, then flushes the encoder and
 * trims the buffer to the bytes written. Failures are thrown as std::runtime_error after the
 * encoder is closed.
 */
#include "media/testing/mp3_encoder.h"

#include <lame/lame.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace MediaTesting {

std::vector<std::uint8_t> EncodeSine(double seconds, int sampleRate, int channels, double hertz,
                                     int kilobitsPerSecond) {
    lame_global_flags* lame = lame_init();
    if (!lame) throw std::runtime_error("LAME does not start");
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, kilobitsPerSecond);
    // Otherwise LAME puts an extra info frame ahead of the sound.
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("LAME refuses the parameters");
    }
    const auto frames = static_cast<int>(seconds * sampleRate);
    std::vector<float> left(static_cast<std::size_t>(frames)), right(left.size());
    for (int i = 0; i < frames; ++i) {
        left[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hertz * i / sampleRate));
        // The right channel is the left inverted: the two differ, yet have the same loudness.
        right[i] = -left[i];
    }
    // LAME's worst-case size, 1.25 bytes per sample plus 7200: one second at 22050 Hz reserves
    // 34762 bytes.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(1.25 * frames + 7200));
    int written = lame_encode_buffer_ieee_float(lame, left.data(), channels == 1 ? nullptr : right.data(),
                                                frames, out.data(), static_cast<int>(out.size()));
    if (written < 0) {
        lame_close(lame);
        throw std::runtime_error("LAME cannot encode");
    }
    // LAME holds back samples until a frame is full; flushing pads and writes them after the bytes
    // already there.
    const int flushed = lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
    lame_close(lame);
    if (flushed < 0) throw std::runtime_error("LAME cannot flush");
    out.resize(static_cast<std::size_t>(written + flushed));
    return out;
}

}  // namespace MediaTesting
