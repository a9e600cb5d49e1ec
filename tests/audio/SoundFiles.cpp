/*
 * Makes test sounds: `tone` computes interleaved floats, and `writeSound` cuts them into frames,
 * converts each to the encoder's sample layout and passes the packets to the muxer. FFmpeg fixes
 * the order: open the encoder, copy its parameters to the stream, write the header, send the
 * frames, flush, write the trailer. One Encode owns the FFmpeg objects, so each early return frees
 * what was made so far.
 */
#include "SoundFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace eng::test {

namespace {

// Sample formats we know how to fill, in order of preference.
constexpr AVSampleFormat kFillable[] = {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_S16P,
                                        AV_SAMPLE_FMT_S16};

// The outer loop runs over our preferences, so their order decides, not the encoder's. An encoder
// that lists no formats gives NONE.
AVSampleFormat pickFormat(const AVCodec& codec) {
    for (AVSampleFormat want : kFillable) {
        for (const AVSampleFormat* f = codec.sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == want) return want;
    }
    return AV_SAMPLE_FMT_NONE;
}

int16_t toS16(float v) {
    // The upper clamp stops one step short of 1, since 1 * 32768 does not fit in 16 bits: 1
    // becomes 32767, 0.5 becomes 16384 and -1 becomes -32768.
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 32767.f / 32768.f) * 32768.f));
}

// `first` counts frames, not floats: in stereo with first = 1024, i = 2 and c = 1, the value read
// is samples[2053]. Planar formats have one buffer per channel; packed ones interleave all
// channels in data[0].
void fill(AVFrame& frame, const std::vector<float>& samples, size_t first, int channels) {
    for (int i = 0; i < frame.nb_samples; ++i) {
        for (int c = 0; c < channels; ++c) {
            const float v = samples[(first + static_cast<size_t>(i)) * static_cast<size_t>(channels) +
                                    static_cast<size_t>(c)];
            switch (frame.format) {
            case AV_SAMPLE_FMT_FLTP:
                reinterpret_cast<float*>(frame.data[c])[i] = v;
                break;
            case AV_SAMPLE_FMT_FLT:
                reinterpret_cast<float*>(frame.data[0])[i * channels + c] = v;
                break;
            case AV_SAMPLE_FMT_S16P:
                reinterpret_cast<int16_t*>(frame.data[c])[i] = toS16(v);
                break;
            // Packed S16, the only other format pickFormat returns.
            default:
                reinterpret_cast<int16_t*>(frame.data[0])[i * channels + c] = toS16(v);
                break;
            }
        }
    }
}

// Everything one encode needs, freed in one place.
struct Encode {
    AVFormatContext* out = nullptr;
    AVCodecContext* enc = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Owned by `out` and freed with it.
    AVStream* stream = nullptr;
    ~Encode() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&enc);
        // The file is closed while `out` still exists, as the handle is kept inside it. `out` is
        // null when no muxer was found.
        if (out && out->pb) avio_closep(&out->pb);
        avformat_free_context(out);
    }

    // Sends `f` (null flushes) and writes every packet that comes out.
    bool send(const AVFrame* f) {
        if (avcodec_send_frame(enc, f) < 0) return false;
        for (;;) {
            const int r = avcodec_receive_packet(enc, packet);
            // Neither is a failure: EAGAIN means the encoder wants more input, EOF that a flush
            // has given up its last packet.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // Writing the header may change the stream's time base, so times are converted per
            // packet: 44100 in units of 1/44100 becomes 1000 in units of 1/1000.
            av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }
};

} // namespace

bool hasEncoder(const char* codec) {
    return avcodec_find_encoder_by_name(codec) != nullptr;
}

std::string writeSound(const std::string& path, const SoundFormat& format,
                       const std::vector<float>& samples) {
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_encoder_by_name(format.codec);
    if (!codec) return std::string("no encoder ") + format.codec;
    Encode e;
    if (avformat_alloc_output_context2(&e.out, nullptr, format.muxer, path.c_str()) < 0 || !e.out)
        return std::string("no muxer ") + format.muxer;
    e.stream = avformat_new_stream(e.out, nullptr);
    e.enc = avcodec_alloc_context3(codec);
    if (!e.stream || !e.enc) return "out of memory";
    e.enc->sample_rate = format.rate;
    av_channel_layout_default(&e.enc->ch_layout, format.channels);
    e.enc->sample_fmt = pickFormat(*codec);
    if (e.enc->sample_fmt == AV_SAMPLE_FMT_NONE)
        return std::string("no usable sample format for ") + format.codec;
    e.enc->bit_rate = 128000;
    e.enc->time_base = AVRational{1, format.rate};
    // Must be set before the encoder opens: such containers keep the codec's setup data in the
    // file header, not in the packets.
    if (e.out->oformat->flags & AVFMT_GLOBALHEADER) e.enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.enc, codec, nullptr) < 0) return std::string("cannot open ") + format.codec;
    if (avcodec_parameters_from_context(e.stream->codecpar, e.enc) < 0) return "bad codec parameters";
    e.stream->time_base = e.enc->time_base;
    if (avio_open(&e.out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + path;
    if (avformat_write_header(e.out, nullptr) < 0) return "cannot write the header";

    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.frame || !e.packet) return "out of memory";
    const bool anySize = codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    // Fixed-size encoders need exactly their own frame size, except for the last, shorter frame;
    // for the others 1024 is just a convenient chunk.
    const size_t perFrame =
        (anySize || e.enc->frame_size <= 0) ? 1024 : static_cast<size_t>(e.enc->frame_size);
    const size_t total = samples.size() / static_cast<size_t>(format.channels);
    for (size_t at = 0; at < total; at += perFrame) {
        // The encoder may still hold the previous buffer, so each round drops our reference and
        // allocates a new one. This also clears the fields, hence setting them again.
        av_frame_unref(e.frame);
        e.frame->nb_samples = static_cast<int>(std::min(perFrame, total - at));
        e.frame->format = e.enc->sample_fmt;
        e.frame->sample_rate = format.rate;
        av_channel_layout_copy(&e.frame->ch_layout, &e.enc->ch_layout);
        if (av_frame_get_buffer(e.frame, 0) < 0) return "out of memory";
        fill(*e.frame, samples, at, format.channels);
        // With a time base of 1/rate, the frame index is the timestamp.
        e.frame->pts = static_cast<int64_t>(at);
        if (!e.send(e.frame)) return "encoding failed";
    }
    // Encoders can hold back samples; without this flush the end of the sound would be lost.
    if (!e.send(nullptr)) return "flushing failed";
    if (av_write_trailer(e.out) < 0) return "cannot write the trailer";
    return {};
}

std::vector<float> tone(double seconds, int rate, int channels, float amplitude, float hz) {
    // Rounded to whole frames: 0.5 s at 44100 gives 22050.
    const auto frames = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<float> s(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(
                                        std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) s[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
    }
    return s;
}

} // namespace eng::test
