#include "tools/assets/AudioProbe.h"

#include "tools/assets/FfmpegQuiet.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tools {

namespace {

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

// Takes every frame the decoder has ready; false on a decoding error.
bool drain(Session& s, AudioProbe::Result& r) {
    for (;;) {
        const int rc = avcodec_receive_frame(s.codec, s.frame);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return false;
        r.frames += s.frame->nb_samples;
        r.rate = s.frame->sample_rate;
        av_frame_unref(s.frame);
    }
}

} // namespace

AudioProbe::Result AudioProbe::decode(const std::string& path, bool whole) {
    quietFfmpeg();
    Result r;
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
        if (s.packet->stream_index == index) {
            // A packet the decoder refuses is damage; what decoded before it counts.
            if (avcodec_send_packet(s.codec, s.packet) < 0 || !drain(s, r)) damaged = true;
        }
        av_packet_unref(s.packet);
        if (damaged || (!whole && r.frames > 0)) break;
    }
    if (!damaged && avcodec_send_packet(s.codec, nullptr) >= 0) drain(s, r);
    r.ok = r.frames > 0;
    if (!r.ok) r.error = damaged ? "the audio does not decode" : "no audio frames";
    return r;
}

} // namespace tools
