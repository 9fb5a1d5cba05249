/*
 * Encodes flat-colour pictures and an optional sine into an MP4 through FFmpeg. WriteMp4 opens the
 * encoders with Open, writes the header, then sends frames through Drain, which moves finished
 * packets into the container. All streams must exist before the header is written, and each
 * encoder is flushed before the trailer. FFmpeg's error codes become exceptions through Check.
 */
#include "media/testing/mp4_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace MediaTesting {
namespace {

void Check(int code, const char* what) {
    if (code < 0)
        throw std::runtime_error(std::string("MP4 writer: ") + what + " failed (" + std::to_string(code) +
                                 ")");
}

struct Stream {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
};

// Sends one frame and writes whatever packets are ready, which may be none, as encoders can hold
// frames back. A null frame tells the encoder that no more will come and brings out the rest.
void Drain(AVFormatContext* format, Stream& s, AVFrame* frame) {
    Check(avcodec_send_frame(s.codec, frame), "sending a frame");
    AVPacket* packet = av_packet_alloc();
    while (avcodec_receive_packet(s.codec, packet) == 0) {
        // Without a duration the container gives the last frame none, and readers drop it.
        if (packet->duration == 0 && s.codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
        // The muxer may choose its own time base when the header is written. Time 3 in tenths of a
        // second becomes 3072 if the stream counts in 1/10240 s.
        av_packet_rescale_ts(packet, s.codec->time_base, s.stream->time_base);
        packet->stream_index = s.stream->index;
        Check(av_interleaved_write_frame(format, packet), "writing a packet");
    }
    av_packet_free(&packet);
}

struct Yuv {
    std::uint8_t y, u, v;
};

// BT.601 limited range, as the decoder's conversion reads it.
Yuv ToYuv(Engine::Color32 c) {
    // Red 220, 40, 40 gives y 96, u 101, v 207; fractions are cut off. Black gives 16, 128, 128.
    return {static_cast<std::uint8_t>(16 + (65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255),
            static_cast<std::uint8_t>(128 + (-37.797 * c.r - 74.203 * c.g + 112.0 * c.b) / 255),
            static_cast<std::uint8_t>(128 + (112.0 * c.r - 93.786 * c.g - 18.214 * c.b) / 255)};
}

Stream Open(AVFormatContext* format, AVCodecID id, void (*setUp)(AVCodecContext*, const Mp4Recipe&),
            const Mp4Recipe& recipe) {
    const AVCodec* encoder = avcodec_find_encoder(id);
    if (!encoder) throw std::runtime_error(std::string("MP4 writer: no encoder ") + avcodec_get_name(id));
    Stream s;
    s.stream = avformat_new_stream(format, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    // The settings, and the header flag below, must be in place before avcodec_open2, which reads
    // them. The set-up is a plain function pointer, so its lambdas capture nothing and get the
    // recipe as an argument.
    setUp(s.codec, recipe);
    // MP4 keeps the codec's header once for the stream instead of in the packets; the parameters
    // are copied after opening so that they include it.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(s.codec, encoder, nullptr), "opening an encoder");
    Check(avcodec_parameters_from_context(s.stream->codecpar, s.codec), "copying parameters");
    s.stream->time_base = s.codec->time_base;
    return s;
}

}  // namespace

void WriteMp4(const std::filesystem::path& file, const Mp4Recipe& recipe) {
    av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are noise in a test's output
    AVFormatContext* format = nullptr;
    Check(avformat_alloc_output_context2(&format, nullptr, "mp4", file.c_str()), "making the container");
    Stream video = Open(
        format, AV_CODEC_ID_MPEG4,
        [](AVCodecContext* c, const Mp4Recipe& r) {
            c->width = r.width;
            c->height = r.height;
            c->time_base = AVRational{1, r.framesPerSecond};
            c->framerate = AVRational{r.framesPerSecond, 1};
            c->pix_fmt = AV_PIX_FMT_YUV420P;
            // Makes each picture a key frame, decodable without the others.
            c->gop_size = 1;
            c->bit_rate = 800000;
        },
        recipe);
    Stream audio;
    if (recipe.toneHertz > 0)
        audio = Open(
            format, AV_CODEC_ID_AAC,
            [](AVCodecContext* c, const Mp4Recipe& r) {
                c->sample_rate = r.sampleRate;
                c->sample_fmt = AV_SAMPLE_FMT_FLTP;
                av_channel_layout_default(&c->ch_layout, 1);
                c->time_base = AVRational{1, r.sampleRate};
                c->bit_rate = 64000;
            },
            recipe);
    Check(avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE), "opening the file");
    Check(avformat_write_header(format, nullptr), "writing the header");

    AVFrame* frame = av_frame_alloc();
    for (std::size_t i = 0; i < recipe.frames.size(); ++i) {
        // av_frame_unref at the end of each pass clears these fields along with the buffer, so
        // they are set anew.
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = recipe.width;
        frame->height = recipe.height;
        Check(av_frame_get_buffer(frame, 0), "a video frame");
        Engine::Color32 upper = recipe.frames[i];
        // A frame without an entry in lowerHalves is one flat colour.
        Engine::Color32 lower = i < recipe.lowerHalves.size() ? recipe.lowerHalves[i] : upper;
        // In 4:2:0 one u and one v sample cover a block of 2 by 2 pixels, so rows go in pairs and
        // the width and height must be even. At height 48, rows 0 to 23 take the upper colour and
        // 24 to 47 the lower.
        for (int row = 0; row < recipe.height; row += 2) {
            const Yuv yuv = ToYuv(row < recipe.height / 2 ? upper : lower);
            for (int pair = 0; pair < 2; ++pair)
                std::fill_n(frame->data[0] + (row + pair) * frame->linesize[0], recipe.width, yuv.y);
            std::fill_n(frame->data[1] + row / 2 * frame->linesize[1], recipe.width / 2, yuv.u);
            std::fill_n(frame->data[2] + row / 2 * frame->linesize[2], recipe.width / 2, yuv.v);
        }
        // Counted in frames, the encoder's time base: frame 3 at 10 per second is shown at 0.3 s.
        frame->pts = static_cast<std::int64_t>(i);
        Drain(format, video, frame);
        av_frame_unref(frame);
    }
    Drain(format, video, nullptr);

    if (audio.codec) {
        // As many samples as the pictures last: 4 frames at 10 per second and 22050 Hz give 8820.
        auto total =
            static_cast<std::int64_t>(recipe.frames.size()) * recipe.sampleRate / recipe.framesPerSecond;
        // The encoder takes blocks of its own frame_size, so the tone is rounded up to whole
        // blocks: with 1024, 8820 samples become 9 blocks, or 9216.
        for (std::int64_t at = 0; at < total; at += audio.codec->frame_size) {
            frame->format = AV_SAMPLE_FMT_FLTP;
            frame->nb_samples = audio.codec->frame_size;
            frame->sample_rate = recipe.sampleRate;
            av_channel_layout_default(&frame->ch_layout, 1);
            Check(av_frame_get_buffer(frame, 0), "a sound frame");
            auto* samples = reinterpret_cast<float*>(frame->data[0]);
            // The phase comes from the position in the whole tone, so there is no jump between
            // blocks.
            for (int n = 0; n < frame->nb_samples; ++n)
                samples[n] =
                    static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * recipe.toneHertz *
                                                      static_cast<double>(at + n) / recipe.sampleRate));
            frame->pts = at;
            Drain(format, audio, frame);
            av_frame_unref(frame);
        }
        Drain(format, audio, nullptr);
    }
    av_frame_free(&frame);
    // Writes out packets still held for interleaving and completes the file's index, so the output
    // must still be open.
    Check(av_write_trailer(format), "writing the trailer");
    avcodec_free_context(&video.codec);
    // Without sound this pointer is null, which avcodec_free_context accepts.
    avcodec_free_context(&audio.codec);
    avio_closep(&format->pb);
    avformat_free_context(format);
}

}  // namespace MediaTesting
