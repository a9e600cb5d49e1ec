#include "engine/audio/backends/Decoder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

namespace eng {

namespace {

constexpr int kIoBufferBytes = 32 * 1024;

// FFmpeg explains every damaged packet on stderr; a child's game has no use
// for that. Our own misses are reported through the verbose log instead.
void quietFfmpeg() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

int readFile(void* opaque, uint8_t* buf, int size) {
    auto* f = static_cast<std::FILE*>(opaque);
    const size_t n = std::fread(buf, 1, static_cast<size_t>(size), f);
    return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t seekFile(void* opaque, int64_t offset, int whence) {
    auto* f = static_cast<std::FILE*>(opaque);
    if (whence & AVSEEK_SIZE) {
        const off_t here = ftello(f);
        if (fseeko(f, 0, SEEK_END) != 0) return -1;
        const off_t size = ftello(f);
        fseeko(f, here, SEEK_SET);
        return size;
    }
    whence &= ~AVSEEK_FORCE;
    if (fseeko(f, static_cast<off_t>(offset), whence) != 0) return -1;
    return ftello(f);
}

} // namespace

struct Decoder::State {
    std::FILE* file = nullptr;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;

    // What the resampler was set up for; rebuilt when a frame differs.
    int inFormat = -1;
    int inRate = 0;
    AVChannelLayout inLayout{};
    int outChannels = 0; // 1 for mono sources (widened by hand), else 2

    std::vector<float> pending; // converted stereo frames not yet handed out
    size_t pendingAt = 0;       // samples of `pending` already handed out
    std::vector<float> scratch; // resampler output before widening
    bool flushed = false;       // the end-of-stream packet went to the codec
    bool finished = false;      // codec and resampler are drained

    ~State() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&swr);
        av_channel_layout_uninit(&inLayout);
        avcodec_free_context(&codec);
        avformat_close_input(&format); // custom I/O: leaves `io` to us
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
        if (file) std::fclose(file);
    }

    bool open(const std::string& path) {
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
        file = std::fopen(path.c_str(), "rb");
        if (!file) return false;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
        if (!buffer) return false;
        io = avio_alloc_context(buffer, kIoBufferBytes, 0, file, readFile, nullptr, seekFile);
        if (!io) {
            av_free(buffer);
            return false;
        }
        // No file name goes to the probe: the bytes alone decide. Even a
        // weak guess is taken (an MP3 of a few frames scores 1); garbage
        // that is guessed wrong still fails to decode and stays silent.
        const AVInputFormat* container = nullptr;
        if (av_probe_input_buffer2(io, &container, "", nullptr, 0, 0) < 0 || !container) return false;
        format = avformat_alloc_context();
        if (!format) return false;
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (avformat_open_input(&format, "", container, nullptr) < 0) return false; // frees `format`
        if (avformat_find_stream_info(format, nullptr) < 0) return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) return false;
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
        codec = avcodec_alloc_context3(decoder);
        if (!codec) return false;
        if (avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0) return false;
        codec->pkt_timebase = format->streams[stream]->time_base;
        if (avcodec_open2(codec, decoder, nullptr) < 0) return false;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return packet && frame;
    }

    bool setUpResampler(const AVFrame& f) {
        AVChannelLayout layout{};
        if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&layout, f.ch_layout.nb_channels);
        else if (av_channel_layout_copy(&layout, &f.ch_layout) < 0)
            return false;
        if (swr && f.format == inFormat && f.sample_rate == inRate &&
            av_channel_layout_compare(&layout, &inLayout) == 0) {
            av_channel_layout_uninit(&layout);
            return true;
        }
        swr_free(&swr);
        av_channel_layout_uninit(&inLayout);
        inLayout = layout;
        inFormat = f.format;
        inRate = f.sample_rate;
        outChannels = layout.nb_channels == 1 ? 1 : 2;
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, outChannels);
        const int r = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, kRate, &inLayout,
                                          static_cast<AVSampleFormat>(inFormat), inRate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        if (r < 0 || swr_init(swr) < 0) {
            swr_free(&swr);
            return false;
        }
        return true;
    }

    // Runs the resampler on `f` (or drains it when null) into `pending`.
    void convert(const AVFrame* f) {
        if (!swr) return;
        const int inFrames = f ? f->nb_samples : 0;
        const int room = swr_get_out_samples(swr, inFrames);
        if (room <= 0) return;
        scratch.resize(static_cast<size_t>(room) * static_cast<size_t>(outChannels));
        auto* out = reinterpret_cast<uint8_t*>(scratch.data());
        const int n = swr_convert(swr, &out, room,
                                  f ? const_cast<const uint8_t**>(f->extended_data) : nullptr, inFrames);
        if (n <= 0) return;
        const size_t frames = static_cast<size_t>(n);
        if (outChannels == 2) {
            pending.insert(pending.end(), scratch.begin(), scratch.begin() + static_cast<long>(frames * 2));
        } else {
            for (size_t i = 0; i < frames; ++i) pending.insert(pending.end(), 2, scratch[i]);
        }
    }

    // An AAC encoder fills its last packet up to a whole 1024-sample frame;
    // the MP4 index says, through that packet's duration, how much of it is
    // real. Without this every ".m4a" ends in up to 23 ms of padding, and a
    // looping one stutters. Only ever shortens: a packet that claims more
    // than it decodes to is left alone.
    void trimToPacket(AVFrame& f) const {
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(58, 2, 100)
        const int64_t duration = f.duration;
#else
        const int64_t duration = f.pkt_duration;
#endif
        if (duration <= 0 || f.sample_rate <= 0 || codec->pkt_timebase.num <= 0 ||
            codec->pkt_timebase.den <= 0)
            return;
        const int64_t real = av_rescale_q(duration, codec->pkt_timebase, AVRational{1, f.sample_rate});
        if (real > 0 && real < f.nb_samples) f.nb_samples = static_cast<int>(real);
    }

    // Decodes until `pending` has something or the stream is over.
    void decodeMore() {
        while (pending.size() == pendingAt && !finished) {
            const int got = avcodec_receive_frame(codec, frame);
            if (got == 0) {
                trimToPacket(*frame);
                if (frame->sample_rate > 0 && frame->ch_layout.nb_channels > 0 && setUpResampler(*frame))
                    convert(frame);
                av_frame_unref(frame);
                continue;
            }
            if (got != AVERROR(EAGAIN) || flushed) {
                // End of stream, or a decoder that gave up: hand out the
                // resampler's last few frames and stop.
                convert(nullptr);
                finished = true;
                break;
            }
            if (av_read_frame(format, packet) < 0) {
                avcodec_send_packet(codec, nullptr);
                flushed = true;
                continue;
            }
            // A damaged packet is skipped; the ones after it may be fine.
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }
};

Decoder::Decoder(const std::string& path) : s_(std::make_unique<State>()) {
    quietFfmpeg();
    if (!s_->open(path)) s_.reset();
}

Decoder::~Decoder() = default;

bool Decoder::ok() const {
    return s_ != nullptr;
}

size_t Decoder::read(std::vector<float>& out, size_t maxFrames) {
    if (!s_) return 0;
    State& s = *s_;
    size_t done = 0;
    while (done < maxFrames) {
        if (s.pending.size() == s.pendingAt) {
            s.pending.clear();
            s.pendingAt = 0;
            s.decodeMore();
            if (s.pending.empty()) break;
        }
        const size_t frames = std::min(maxFrames - done, (s.pending.size() - s.pendingAt) / kChannels);
        const auto from = s.pending.begin() + static_cast<long>(s.pendingAt);
        out.insert(out.end(), from, from + static_cast<long>(frames * kChannels));
        s.pendingAt += frames * kChannels;
        done += frames;
    }
    return done;
}

std::vector<float> Decoder::decodeFile(const std::string& path, size_t maxFrames) {
    std::vector<float> samples;
    Decoder d(path);
    while (samples.size() / kChannels < maxFrames) {
        const size_t chunk = std::min<size_t>(maxFrames - samples.size() / kChannels, 16384);
        if (d.read(samples, chunk) < chunk) break;
    }
    return samples;
}

} // namespace eng
