/*
 * Turns MP3 bytes that arrive in pieces into interleaved floats by moving them from a queue into
 * mpg123 when it asks for more. Feed only stores bytes; the decoding happens in Read, which passes
 * them on through FeedDecoder. EndOfInput merely sets a flag, and the next Read that runs dry
 * calls Finish to choose between Ended and Failed. Errors go through Fail, after which Feed and
 * Read do nothing.
 */
#include "media/mp3_stream_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>

namespace Media {

namespace {
// Bytes handed to the decoder at a time: it keeps what it is given, so the queue stays the store.
constexpr std::size_t kFeedBytes = 16 * 1024;

void InitLibrary() {
    // mpg123_init is needed once before any handle, in old versions of the library.
    static std::once_flag once;
    // Decoders may be created on several threads; call_once makes the others wait until the first
    // call has finished.
    std::call_once(once, [] { mpg123_init(); });
}
}  // namespace

// Owns the mpg123 handle, which stays null when mpg123_new fails.
struct Mp3StreamDecoder::Handle {
    mpg123_handle* mh = nullptr;
    ~Handle() {
        if (mh) mpg123_delete(mh);
    }
};

// Does not throw: a decoder that cannot start is left in the Failed state, with the reason in
// Error().
Mp3StreamDecoder::Mp3StreamDecoder() : _handle(std::make_unique<Handle>()) {
    InitLibrary();
    int error = MPG123_OK;
    _handle->mh = mpg123_new(nullptr, &error);
    if (!_handle->mh) {
        Fail(std::string("the MP3 decoder cannot start: ") + mpg123_plain_strerror(error));
        return;
    }
    mpg123_handle* mh = _handle->mh;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Float output at whatever rate and channel count the stream has.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    // Float is the only encoding allowed, at each rate the library supports. Read depends on this
    // when it lets mpg123 write straight into a float buffer.
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(mh) != MPG123_OK)
        Fail(std::string("the MP3 decoder cannot start: ") + mpg123_strerror(mh));
}

Mp3StreamDecoder::~Mp3StreamDecoder() = default;

void Mp3StreamDecoder::Feed(std::span<const std::uint8_t> bytes) {
    if (_inputEnded || _state != DecoderState::Running) return;
    // Taken bytes are dropped only once they make up half the queue, so an erase never moves more
    // bytes than it frees. With 40000 queued and 16384 taken nothing moves; at 32768 taken the
    // last 7232 move to the front.
    if (_queueStart > 0 && _queueStart >= _queue.size() / 2) {
        _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(_queueStart));
        _queueStart = 0;
    }
    _queue.insert(_queue.end(), bytes.begin(), bytes.end());
}

void Mp3StreamDecoder::EndOfInput() {
    _inputEnded = true;
}

// False can also mean that mpg123 refused the piece; the caller tells the two apart by the state.
bool Mp3StreamDecoder::FeedDecoder() {
    const std::size_t piece = std::min(kFeedBytes, QueuedBytes());
    if (piece == 0) return false;
    if (mpg123_feed(_handle->mh, _queue.data() + _queueStart, piece) != MPG123_OK) {
        Fail(std::string("the MP3 decoder refused input: ") + mpg123_strerror(_handle->mh));
        return false;
    }
    _queueStart += piece;
    return true;
}

std::size_t Mp3StreamDecoder::Read(std::span<float> out) {
    std::size_t total = 0;
    while (_state == DecoderState::Running && total < out.size()) {
        // Whole frames only, once their size is known.
        const std::size_t room =
            FormatKnown() ? (out.size() - total) / _channels * _channels : out.size() - total;
        // In stereo, 5 free samples give room for 4, and a single free sample gives 0. Stopping
        // here keeps a frame from being split between two calls.
        if (room == 0) break;
        std::size_t done = 0;
        const int result = mpg123_read(_handle->mh, reinterpret_cast<unsigned char*>(out.data() + total),
                                       room * sizeof(float), &done);
        // mpg123 counts bytes, and it can deliver some along with a result other than MPG123_OK,
        // so they are added before the result is examined.
        total += done / sizeof(float);
        if (done > 0) _decodedAny = true;
        switch (result) {
            case MPG123_OK:
                break;
            case MPG123_NEW_FORMAT: {
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(_handle->mh, &rate, &channels, &encoding);
                // The same format may be announced again without harm. A real change is refused,
                // because samples already returned were laid out for the old channel count.
                if (FormatKnown() && (rate != _rate || channels != _channels)) {
                    Fail("the MP3 stream changes its format midway");
                    break;
                }
                _rate = static_cast<int>(rate);
                _channels = channels;
                break;
            }
            case MPG123_NEED_MORE:
                if (!FeedDecoder()) {
                    // Running dry is final only after EndOfInput; before that the decoder stays
                    // Running and the caller feeds more. The state check keeps a failure from
                    // FeedDecoder from being overwritten.
                    if (_inputEnded && _state == DecoderState::Running) Finish();
                    return total;
                }
                break;
            case MPG123_DONE:
                Finish();
                break;
            default:
                Fail(std::string("the MP3 stream cannot be decoded: ") + mpg123_strerror(_handle->mh));
                break;
        }
        // Success without any output would otherwise repeat forever.
        if (result == MPG123_OK && done == 0) break;
    }
    return total;
}

// Decides how a finished stream ends. Having decoded nothing is checked first, so input that is
// not MP3 gets that reason even if bytes are left in mpg123's buffer.
void Mp3StreamDecoder::Finish() {
    long left = 0;
    double leftBytes = 0;
    mpg123_getstate(_handle->mh, MPG123_BUFFERFILL, &left, &leftBytes);
    if (!_decodedAny)
        Fail("the stream holds no MP3 frame");
    else if (left > 0)
        Fail("the MP3 stream ends inside a frame (" + std::to_string(left) + " bytes left over)");
    else
        _state = DecoderState::Ended;
}

// Drops the queue as well, so QueuedBytes() is 0 after a failure. Samples that Read had already
// counted are still returned by that call.
void Mp3StreamDecoder::Fail(std::string reason) {
    _state = DecoderState::Failed;
    _error = std::move(reason);
    _queue.clear();
    _queueStart = 0;
}

}  // namespace Media
