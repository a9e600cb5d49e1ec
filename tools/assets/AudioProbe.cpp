/*
 * Decodes the best audio stream of a file with FFmpeg, either to count its frames or to collect
 * them as mono floats. Both public methods go through run(), which opens the file, feeds packets
 * to the decoder and lets drain() hand each decoded frame to an optional sink. decode() passes no
 * sink and needs only the counts, while samples() passes ToMono, which converts and averages each
 * frame. The sink also decides how strict the result is: with one, damage anywhere in the stream
 * fails the whole run.
 */
#include "tools/assets/AudioProbe.h"

#include "tools/assets/FfmpegQuiet.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <functional>

namespace tools {

namespace {

// Owns the FFmpeg handles of one run, so run() can return at any step. The free calls accept
// handles that are still null.
struct Session {
    AVFormatContext* in = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    ~Session() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&in);
    }
};

// Sees each decoded frame; false stops the decoding as damaged.
using FrameSink = std::function<bool(AVFrame&)>;

// Takes every frame the decoder has ready; false on a decoding error.
bool drain(Session& s, AudioProbe::Result& r, const FrameSink& sink) {
    for (;;) {
        const int rc = avcodec_receive_frame(s.codec, s.frame);
        // Neither code is an error: EAGAIN means the decoder wants another packet, and EOF that a
        // flush has given its last frame.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return false;
        r.frames += s.frame->nb_samples;
        r.rate = s.frame->sample_rate;
        // An empty sink accepts every frame. A sink must copy what it needs, because the frame's
        // buffers are released on the next line.
        const bool taken = !sink || sink(*s.frame);
        av_frame_unref(s.frame);
        if (!taken) return false;
    }
}

AudioProbe::Result run(const std::string& path, bool whole, const FrameSink& sink) {
    quietFfmpeg();
    AudioProbe::Result r;
    Session s;
    if (avformat_open_input(&s.in, path.c_str(), nullptr, nullptr) < 0) {
        r.error = "not a sound file FFmpeg can open";
        return r;
    }
    if (avformat_find_stream_info(s.in, nullptr) < 0) {
        r.error = "no stream information";
        return r;
    }
    const AVCodec* dec = nullptr;
    const int index = av_find_best_stream(s.in, AVMEDIA_TYPE_AUDIO, -1, -1, &dec, 0);
    if (index < 0 || !dec) {
        r.error = "no audio stream";
        return r;
    }
    s.codec = avcodec_alloc_context3(dec);
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.codec || !s.packet || !s.frame ||
        avcodec_parameters_to_context(s.codec, s.in->streams[index]->codecpar) < 0 ||
        avcodec_open2(s.codec, dec, nullptr) < 0) {
        r.error = "the audio decoder does not open";
        return r;
    }
    bool damaged = false;
    while (av_read_frame(s.in, s.packet) >= 0) {
        // A sound file can carry other streams, such as cover art, whose packets this decoder must
        // not get.
        if (s.packet->stream_index == index) {
            // A packet the decoder refuses is damage; what decoded before it counts.
            if (avcodec_send_packet(s.codec, s.packet) < 0 || !drain(s, r, sink)) damaged = true;
        }
        av_packet_unref(s.packet);
        // Without `whole`, reading stops after the first packet that yields frames, so the count
        // then says that the file plays and not how long it is.
        if (damaged || (!whole && r.frames > 0)) break;
    }
    // A null packet flushes the frames the decoder still holds back; without it the end of the
    // sound would be missing.
    if (!damaged && avcodec_send_packet(s.codec, nullptr) >= 0 && !drain(s, r, sink)) damaged = true;
    // A file with good frames before a bad packet is ok for decode(), but not for samples(), which
    // must not return a clip cut short.
    r.ok = r.frames > 0 && !(damaged && sink);
    if (!r.ok) r.error = damaged ? "the audio does not decode" : "no audio frames";
    return r;
}

// Converts decoded frames of any sample format to interleaved floats of
// the same layout, which are then averaged to mono.
struct ToMono {
    SwrContext* swr = nullptr;
    std::vector<float> interleaved;
    PcmClip clip;
    ~ToMono() { swr_free(&swr); }

    bool take(AVFrame& f) {
        const int channels = f.ch_layout.nb_channels;
        // A clip rate of 0 means no frame has come yet. After that the rate must stay the same,
        // since one clip has one rate.
        if (channels < 1 || f.sample_rate <= 0 || (clip.rate && clip.rate != f.sample_rate)) return false;
        // Set up from the first frame, when the real sample format is known. Input and output
        // rates are equal, so nothing is resampled and the output needs just nb_samples per
        // channel.
        if (!swr) {
            if (swr_alloc_set_opts2(&swr, &f.ch_layout, AV_SAMPLE_FMT_FLT, f.sample_rate, &f.ch_layout,
                                    static_cast<AVSampleFormat>(f.format), f.sample_rate, 0, nullptr) < 0 ||
                swr_init(swr) < 0)
                return false;
            clip.rate = f.sample_rate;
        }
        interleaved.resize(static_cast<std::size_t>(f.nb_samples) * static_cast<std::size_t>(channels));
        auto* out = reinterpret_cast<std::uint8_t*>(interleaved.data());
        // Older FFmpeg takes the input as const uint8_t**, newer as const uint8_t* const*.
        const int got = swr_convert(swr, &out, f.nb_samples,
                                    const_cast<const std::uint8_t**>(f.extended_data), f.nb_samples);
        if (got < 0) return false;
        for (int i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += interleaved[static_cast<std::size_t>(i * channels + c)];
            // A mean and not a sum, so the result stays within the range of the channels: 0.5 and
            // -0.5 give 0.
            clip.mono.push_back(sum / static_cast<float>(channels));
        }
        return true;
    }
};

} // namespace

AudioProbe::Result AudioProbe::decode(const std::string& path, bool whole) {
    return run(path, whole, {});
}

std::optional<PcmClip> AudioProbe::samples(const std::string& path) {
    ToMono mono;
    const Result r = run(path, true, [&mono](AVFrame& f) { return mono.take(f); });
    if (!r.ok || mono.clip.mono.empty()) return std::nullopt;
    // The clip is a member of a local, so without the move all its samples would be copied.
    return std::move(mono.clip);
}

} // namespace tools
