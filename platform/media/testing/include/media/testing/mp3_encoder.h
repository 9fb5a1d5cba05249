#pragma once
// MP3s made on the spot with LAME, for tests and benchmarks (a decoder whose output a test
// scripts is in scripted_stream_decoder.h).
#include <cstdint>
#include <vector>

namespace MediaTesting {

// A sine of `hertz` at amplitude 0.5, `seconds` long, as a constant-bit-rate MP3 without tags.
std::vector<std::uint8_t> EncodeSine(double seconds, int sampleRate = 22050, int channels = 1,
                                     double hertz = 440, int kilobitsPerSecond = 64);

}  // namespace MediaTesting
