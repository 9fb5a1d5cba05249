/*
 * Reads an MP4 file packet by packet through FFmpeg and returns one RGBA frame per call,
 * collecting the sound met on the way. The constructor opens the file, chooses the streams and
 * prepares their decoders. NextVideoFrame then sends packets to the matching decoder, and
 * TakeVideo and TakeAudio empty that decoder after each one. Finished pictures wait in a queue,
 * since one packet can yield none or several. All calls share one packet and one frame object, so
 * a decoder must not be used by two threads at once.
 */
#include "media/mp4_file_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <deque>
#include <string>

#include "engine/exceptions.h"

namespace Media {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// avcodec_free_context wants the address of a pointer and sets it to null; here that is only the
// local parameter.
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecDeleter>;

// Builds an opened decoder for one stream, or throws with the file name in front. The stream's
// parameters must be copied in before avcodec_open2, because they carry the size, sample format
// and setup data the decoder starts from.
CodecContext OpenDecoder(AVStream* stream, const std::string& file) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        throw System::FormatException(file + ": no decoder for its " +
                                      avcodec_get_name(stream->codecpar->codec_id));
    CodecContext context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0)
        throw System::FormatException(file + ": bad stream parameters");
    // Tells the decoder the unit of the packets' timestamps.
    context->pkt_timebase = stream->time_base;
    if (int code = avcodec_open2(context.get(), codec, nullptr); code < 0)
        throw System::FormatException(file + ": " + AvError(code));
    return context;
}

}  // namespace

// Owns the FFmpeg objects. The raw pointers start as null or freshly allocated, so the destructor
// also cleans up correctly when the constructor of Mp4FileDecoder throws halfway.
struct Mp4FileDecoder::Impl {
    std::string name;
    AVFormatContext* format = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    CodecContext video;
    CodecContext audio;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    int audioChannels = 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Decoded pictures not handed out yet, in the order the decoder gave them.
    std::deque<DecodedVideoFrame> ready;
    // Set once the file has ended and the decoders have given up what they held back; no packet is
    // read after that.
    bool drained = false;

    // These functions accept null, which covers a file without sound or one that failed to open.
    // The two codec contexts are members and are released after this body.
    ~Impl() {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avformat_close_input(&format);
    }

    // Moves the pictures the decoder has finished into the queue, until it reports that it has
    // none to give.
    void TakeVideo() {
        while (avcodec_receive_frame(video.get(), frame) == 0) {
            DecodedVideoFrame out;
            std::int64_t pts =
                frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame->best_effort_timestamp;
            // Timestamps count in units of the stream's time base: 3003 at 1/90000 is about 0.0334
            // seconds. A frame without a timestamp gets 0.
            out.time = static_cast<double>(pts) * av_q2d(format->streams[videoIndex]->time_base);
            int width = video->width;
            int height = video->height;
            // Keeps the existing scaler while size and format stay the same, and otherwise frees
            // it and builds another, so the result must be stored back. A frame whose size differs
            // from the video's is scaled to width x height.
            scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                          static_cast<AVPixelFormat>(frame->format), width, height,
                                          AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!scaler) throw System::FormatException(name + ": no conversion of its pixel format");
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
            // Bottom row first: start at the last row and step backwards.
            std::uint8_t* planes[1] = {rgba.data() + static_cast<std::size_t>(height - 1) * width * 4};
            // The negative stride makes the scaler write upwards. For a 4 x 3 picture a row has 16
            // bytes: the top row goes to offset 32, the next to 16, the bottom one to 0.
            int strides[1] = {-width * 4};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            out.pixels = Engine::PixelBuffer(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // The rows in rgba are already bottom first, so y is used unchanged; flipping
                    // here again would turn the picture upside down.
                    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
                    out.pixels.Set(x, y, Engine::Color32(p[0], p[1], p[2], p[3]));
                }
            ready.push_back(std::move(out));
            av_frame_unref(frame);
        }
    }

    // Appends the decoded sound to the samples already there, converted to interleaved floats.
    // Needs the audio decoder and the resampler, so it may be called only when the file has sound.
    void TakeAudio(std::vector<float>& samples) {
        while (avcodec_receive_frame(audio.get(), frame) == 0) {
            // An upper bound in samples per channel, not the exact count, so the buffer is first
            // made large enough and cut back afterwards.
            int capacity = swr_get_out_samples(resampler, frame->nb_samples);
            std::size_t start = samples.size();
            samples.resize(start + static_cast<std::size_t>(capacity) * audioChannels);
            // Taken after the resize, which may move the vector's memory.
            auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + start);
            int got = swr_convert(resampler, &out, capacity,
                                  const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
            // With two channels, a capacity of 1056 and 1024 samples converted, the vector first
            // grows by 2112 floats and ends up 2048 longer. A conversion error adds nothing.
            samples.resize(start + static_cast<std::size_t>(got < 0 ? 0 : got) * audioChannels);
            av_frame_unref(frame);
        }
    }
};

// Each step relies on the one before: stream details are known only after probing, and the
// decoders need the chosen streams. Only the file name, without its folder, appears in the errors.
Mp4FileDecoder::Mp4FileDecoder(const std::filesystem::path& file) : _impl(std::make_unique<Impl>()) {
    Impl& d = *_impl;
    d.name = file.filename().string();
    if (int code = avformat_open_input(&d.format, file.c_str(), nullptr, nullptr); code < 0)
        throw System::FormatException(d.name + ": " + AvError(code));
    if (int code = avformat_find_stream_info(d.format, nullptr); code < 0)
        throw System::FormatException(d.name + ": " + AvError(code));
    d.videoIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d.videoIndex < 0) throw System::FormatException(d.name + ": no video stream");
    const AVCodecParameters* videoParameters = d.format->streams[d.videoIndex]->codecpar;
    // Checked before a decoder is opened or a picture allocated. At the limit of 4096 a side, one
    // RGBA picture already takes 64 MiB.
    if (videoParameters->width < 1 || videoParameters->height < 1 || videoParameters->width > kMaxSide ||
        videoParameters->height > kMaxSide)
        throw System::FormatException(d.name + ": video of " + std::to_string(videoParameters->width) +
                                      " x " + std::to_string(videoParameters->height));
    d.video = OpenDecoder(d.format->streams[d.videoIndex], d.name);
    // Passing the video stream asks for sound that belongs to the same programme. A negative
    // result is no error: the file then simply has no audio.
    d.audioIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, d.videoIndex, nullptr, 0);
    if (d.audioIndex >= 0) {
        d.audio = OpenDecoder(d.format->streams[d.audioIndex], d.name);
        // Mono stays mono; anything wider is mixed down to stereo, so six channels become two.
        d.audioChannels = d.audio->ch_layout.nb_channels >= 2 ? 2 : 1;
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, d.audioChannels);
        // Input and output rates are equal, so only the channel layout and the sample format
        // change.
        if (swr_alloc_set_opts2(&d.resampler, &outLayout, AV_SAMPLE_FMT_FLT, d.audio->sample_rate,
                                &d.audio->ch_layout, d.audio->sample_fmt, d.audio->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(d.resampler) < 0)
            throw System::FormatException(d.name + ": no conversion of its sound");
    }
}

Mp4FileDecoder::~Mp4FileDecoder() = default;

int Mp4FileDecoder::Width() const {
    return _impl->video->width;
}
int Mp4FileDecoder::Height() const {
    return _impl->video->height;
}
double Mp4FileDecoder::Duration() const {
    // FFmpeg counts the duration in microseconds: 2500000 gives 2.5. Its marker for an unknown
    // duration is negative and so falls to 0.
    return _impl->format->duration > 0 ? static_cast<double>(_impl->format->duration) / AV_TIME_BASE : 0;
}
bool Mp4FileDecoder::HasAudio() const {
    return _impl->audioIndex >= 0;
}
int Mp4FileDecoder::AudioChannels() const {
    return _impl->audioChannels;
}
int Mp4FileDecoder::AudioRate() const {
    // The audio context exists only when the file has sound; otherwise the rate is 0, as is the
    // channel count.
    return _impl->audio ? _impl->audio->sample_rate : 0;
}

// Returns a waiting picture at once if there is one, without reading on or adding sound. Otherwise
// it reads packets until a picture is finished or the file ends.
std::optional<DecodedVideoFrame> Mp4FileDecoder::NextVideoFrame(std::vector<float>& audio) {
    Impl& d = *_impl;
    while (d.ready.empty() && !d.drained) {
        int code = av_read_frame(d.format, d.packet);
        if (code == AVERROR_EOF) {
            // A null packet tells a decoder that nothing follows, which makes it release the
            // frames it held back for reordering. Without it the last pictures and sounds would be
            // lost.
            avcodec_send_packet(d.video.get(), nullptr);
            d.TakeVideo();
            if (d.audio) {
                avcodec_send_packet(d.audio.get(), nullptr);
                d.TakeAudio(audio);
            }
            d.drained = true;
            break;
        }
        if (code < 0) throw System::FormatException(d.name + ": " + AvError(code));
        // Packets of other streams, such as subtitles or a second sound track, get no target and
        // are dropped.
        AVCodecContext* target = d.packet->stream_index == d.videoIndex                ? d.video.get()
                                 : (d.audio && d.packet->stream_index == d.audioIndex) ? d.audio.get()
                                                                                       : nullptr;
        if (target) {
            code = avcodec_send_packet(target, d.packet);
            // Released before the result is checked, so the packet is free for reuse whether or
            // not the next line throws.
            av_packet_unref(d.packet);
            if (code < 0 && code != AVERROR(EAGAIN))
                throw System::FormatException(d.name + ": " + AvError(code));
            if (target == d.video.get())
                d.TakeVideo();
            else
                d.TakeAudio(audio);
        } else {
            av_packet_unref(d.packet);
        }
    }
    // Empty here means the file is used up. Pictures released together at the end are still handed
    // out one per call before this is reached.
    if (d.ready.empty()) return std::nullopt;
    DecodedVideoFrame frame = std::move(d.ready.front());
    d.ready.pop_front();
    return frame;
}

}  // namespace Media
