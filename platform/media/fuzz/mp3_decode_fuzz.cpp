// Decodes bytes from outside (a voice body from the network) fed in pieces whose sizes the input
// chooses: the decoder may refuse them only through its failed state, gives whole sample frames,
// and stops once the input has ended.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "media/mp3_stream_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + data[0] * 16;
    std::span<const std::uint8_t> bytes(data + 1, size - 1);
    Media::Mp3StreamDecoder decoder;
    std::vector<float> block(1000);
    auto drain = [&] {
        // Each read decodes at least one sample or stops; a bound keeps a fault from hanging.
        for (int reads = 0; reads < 100000; ++reads) {
            const std::size_t got = decoder.Read(block);
            if (got > block.size()) std::abort();
            if (got && decoder.FormatKnown() && got % static_cast<std::size_t>(decoder.Channels()) != 0)
                std::abort();
            if (got == 0) return;
        }
        std::abort();
    };
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        decoder.Feed(bytes.subspan(at, std::min(piece, bytes.size() - at)));
        drain();
    }
    decoder.EndOfInput();
    drain();
    if (decoder.State() == Media::DecoderState::Running) std::abort();
    return 0;
}
