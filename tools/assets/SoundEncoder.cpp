/*
 * Turns mono float samples into a sound file through FFmpeg. The file name's ending picks a row of
 * a small table, which names the muxer, the encoder and its settings. The encoder is opened first,
 * then the file and its header, then a resampler that turns the input into 44100 Hz frames in the
 * encoder's own sample format. Each frame passes through one send-and-receive step that also
 * writes the finished packets, and a last empty send flushes the encoder before the trailer.
 * Errors travel up as text, with an empty string for success.
 */
#include "tools/assets/SoundEncoder.h"

#include "tools/assets/FfmpegQuiet.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cstdio>

namespace tools {

namespace {

constexpr int kOutRate = 44100;

struct Format {
    const char* extension;
    const char* muxer;
    const char* encoder;
    // Bits per second; 0 leaves the encoder's own setting alone, as for PCM, whose rate follows
    // from the samples.
    std::int64_t bitRate;
    // FFmpeg's default AAC coder ("twoloop") swings tones, bells and bangs
    // up to 5 dB past the peaks it is given; "fast" keeps them within a
    // fraction of a dB and is closer to the waveform on all our sounds.
    const char* coder;
};

const Format kFormats[] = {
    {".m4a", "ipod", "aac", 96000, "fast"},
    {".mp3", "mp3", "libmp3lame", 128000, nullptr},
    {".wav", "wav", "pcm_s16le", 0, nullptr},
};

const Format* formatFor(const std::string& path) {
    for (const Format& f : kFormats) {
        const std::string ext = f.extension;
        // The match is case-sensitive and needs at least one character before the extension:
        // "a.wav" fits, ".wav" alone does not.
        if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
            return &f;
    }
    return nullptr;
}

std::string avError(const char* what, int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return std::string(what) + ": " + buf;
}

// Everything one encode holds, freed in one place whatever fails.
struct Job {
    AVFormatContext* out = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool opened = false;
    // Runs on every return from encode. The file is closed before the context that holds its
    // handle is freed, and the FFmpeg free calls accept members that are still null.
    ~Job() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        swr_free(&swr);
        avcodec_free_context(&codec);
        if (out) {
            if (opened) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }
};

AVSampleFormat pickSampleFormat(const AVCodec* c) {
    // Without a list the encoder states no preference, so planar float is assumed. Otherwise
    // planar float wins if listed, else the first entry, which is how pcm_s16le gets 16-bit
    // samples.
    if (!c->sample_fmts) return AV_SAMPLE_FMT_FLTP;
    for (const AVSampleFormat* f = c->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_FLTP) return *f;
    return c->sample_fmts[0];
}

// Sends one frame (or the flush, when null) and writes what comes out.
std::string pump(Job& j, AVStream* st, AVFrame* frame) {
    int rc = avcodec_send_frame(j.codec, frame);
    if (rc < 0) return avError("encoding", rc);
    for (;;) {
        rc = avcodec_receive_packet(j.codec, j.packet);
        // Both codes are a normal end: EAGAIN means the encoder wants more input, EOF that the
        // flush has given out its last packet.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return {};
        if (rc < 0) return avError("encoding", rc);
        // Packet times count in the encoder's ticks, but the muxer may have chosen another time
        // base for the stream when the header was written.
        av_packet_rescale_ts(j.packet, j.codec->time_base, st->time_base);
        j.packet->stream_index = st->index;
        // This call takes over the packet's data and leaves the packet blank, so the same one can
        // be filled again on the next turn.
        rc = av_interleaved_write_frame(j.out, j.packet);
        if (rc < 0) return avError("writing", rc);
    }
}

std::string encode(const std::string& path, const Format& fmt, const std::vector<float>& mono, int rate) {
    Job j;
    int rc = avformat_alloc_output_context2(&j.out, nullptr, fmt.muxer, path.c_str());
    if (rc < 0 || !j.out) return avError("no muxer", rc);
    j.out->flags |= AVFMT_FLAG_BITEXACT; // no encoder version or dates: the same bytes every build
    const AVCodec* enc = avcodec_find_encoder_by_name(fmt.encoder);
    if (!enc) return std::string("this FFmpeg has no encoder ") + fmt.encoder;
    AVStream* st = avformat_new_stream(j.out, nullptr);
    j.codec = avcodec_alloc_context3(enc);
    if (!st || !j.codec) return "out of memory";
    j.codec->sample_fmt = pickSampleFormat(enc);
    j.codec->sample_rate = kOutRate;
    av_channel_layout_default(&j.codec->ch_layout, 1);
    if (fmt.bitRate > 0) j.codec->bit_rate = fmt.bitRate;
    // One tick is one output sample, so the pts below are plain sample counts.
    j.codec->time_base = AVRational{1, kOutRate};
    j.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Containers such as MP4 keep the codec's setup data in their header, not in the stream. The
    // flag has to be set before the encoder is opened.
    if (j.out->oformat->flags & AVFMT_GLOBALHEADER) j.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (fmt.coder) av_opt_set(j.codec->priv_data, "aac_coder", fmt.coder, 0);
    if ((rc = avcodec_open2(j.codec, enc, nullptr)) < 0) return avError("opening the encoder", rc);
    // Copied after opening, because the encoder fills in its frame size and setup data only then,
    // and the header needs them.
    if ((rc = avcodec_parameters_from_context(st->codecpar, j.codec)) < 0)
        return avError("stream parameters", rc);
    st->time_base = j.codec->time_base;
    if (!(j.out->oformat->flags & AVFMT_NOFILE)) {
        if ((rc = avio_open(&j.out->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
            return avError("opening the file", rc);
        // Set only once the open has succeeded, so that Job closes nothing it did not open.
        j.opened = true;
    }
    if ((rc = avformat_write_header(j.out, nullptr)) < 0) return avError("writing the header", rc);

    AVChannelLayout inLayout;
    av_channel_layout_default(&inLayout, 1);
    rc = swr_alloc_set_opts2(&j.swr, &j.codec->ch_layout, j.codec->sample_fmt, kOutRate, &inLayout,
                             AV_SAMPLE_FMT_FLT, rate, 0, nullptr);
    if (rc < 0 || (rc = swr_init(j.swr)) < 0) return avError("resampler", rc);

    // A frame size of 0 means the encoder takes blocks of any length, as PCM does; 1024 is then
    // just a working size.
    const int frameSize = j.codec->frame_size > 0 ? j.codec->frame_size : 1024;
    const bool smallLast = (enc->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) || j.codec->frame_size == 0;
    j.frame = av_frame_alloc();
    j.packet = av_packet_alloc();
    if (!j.frame || !j.packet) return "out of memory";
    j.frame->format = j.codec->sample_fmt;
    j.frame->sample_rate = kOutRate;
    // The sample count, format and layout must be in place before av_frame_get_buffer, which sizes
    // the buffer from them.
    j.frame->nb_samples = frameSize;
    if ((rc = av_channel_layout_copy(&j.frame->ch_layout, &j.codec->ch_layout)) < 0 ||
        (rc = av_frame_get_buffer(j.frame, 0)) < 0)
        return avError("frame buffer", rc);

    // The first call hands the resampler all input; later calls drain what
    // it buffered, one encoder frame at a time.
    const auto* input = reinterpret_cast<const std::uint8_t*>(mono.data());
    int inputLeft = static_cast<int>(mono.size());
    std::int64_t pts = 0;
    for (;;) {
        // The encoder may still hold a reference to the last frame's buffer; this moves the frame
        // to a new one before it is overwritten.
        if ((rc = av_frame_make_writable(j.frame)) < 0) return avError("frame buffer", rc);
        const std::uint8_t* in[1] = {input};
        const int got = swr_convert(j.swr, j.frame->data, frameSize, inputLeft > 0 ? in : nullptr, inputLeft);
        inputLeft = 0;
        if (got < 0) return avError("resampling", got);
        if (got == 0) break;
        j.frame->nb_samples = got;
        if (got < frameSize && !smallLast) { // pad the last frame with silence
            av_samples_set_silence(j.frame->data, got, frameSize - got, 1, j.codec->sample_fmt);
            j.frame->nb_samples = frameSize;
        }
        j.frame->pts = pts;
        // Advances by what is sent, padding included: full frames of 1024 start at 0, 1024, 2048.
        pts += j.frame->nb_samples;
        if (std::string e = pump(j, st, j.frame); !e.empty()) return e;
        // Back to full size before the next av_frame_make_writable, which may allocate by this
        // count; a short one would leave too little room for frameSize samples.
        j.frame->nb_samples = frameSize;
    }
    // The flush must come before the trailer, as the encoder can still hold back packets.
    if (std::string e = pump(j, st, nullptr); !e.empty()) return e;
    if ((rc = av_write_trailer(j.out)) < 0) return avError("writing the trailer", rc);
    return {};
}

} // namespace

bool SoundEncoder::canWrite(const std::string& path) {
    const Format* f = formatFor(path);
    return f && avcodec_find_encoder_by_name(f->encoder) && av_guess_format(f->muxer, nullptr, nullptr);
}

std::string SoundEncoder::write(const std::string& path, const std::vector<float>& mono, int rate) {
    quietFfmpeg();
    const Format* f = formatFor(path);
    if (!f) return "no sound format for this file name";
    if (mono.empty() || rate <= 0) return "no samples";
    std::string error = encode(path, *f, mono, rate);
    // Job has closed the file by the time encode returns. A failure before the file was opened
    // also removes an older file at this path, while the two checks above leave it untouched.
    if (!error.empty()) std::remove(path.c_str());
    return error;
}

} // namespace tools
