#include "engine/audio/backends/MusicStream.h"

#include "engine/audio/backends/Decoder.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace eng {

namespace {
// Frames decoded per step: small enough that a stop request is seen quickly.
constexpr size_t kChunkFrames = 4096;
// The callback does not signal the decoder (that would mean a system call on
// the audio thread); the decoder looks for room this often instead, well
// inside the time the ring lasts.
constexpr auto kPoll = std::chrono::milliseconds(10);
} // namespace

MusicStream::MusicStream(std::string path, bool loop, size_t capacityFrames,
                         std::function<void(const std::string&)> onFailure)
    : path_(std::move(path)), loop_(loop), capacity_(std::max<size_t>(capacityFrames, kChunkFrames)),
      onFailure_(std::move(onFailure)), ring_(capacity_ * 2), decoder_([this] { run(); }) {}

MusicStream::~MusicStream() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    decoder_.join();
}

size_t MusicStream::buffered() const {
    return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed);
}

size_t MusicStream::mixInto(float* out, size_t frames, float gain) {
    const size_t start = read_.load(std::memory_order_relaxed);
    const size_t n = std::min(frames, written_.load(std::memory_order_acquire) - start);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = ((start + i) % capacity_) * 2;
        out[2 * i] += ring_[at] * gain;
        out[2 * i + 1] += ring_[at + 1] * gain;
    }
    read_.store(start + n, std::memory_order_release);
    return n;
}

bool MusicStream::ended() const {
    return finished_.load(std::memory_order_acquire) && buffered() == 0;
}

void MusicStream::waitUntilBuffered() {
    wake_.notify_all();
    std::unique_lock lock(mutex_);
    // Within one decode step of full, not exactly full: with a live output
    // draining the ring, exactly full may never be seen.
    progressed_.wait(lock, [this] {
        return finished_.load(std::memory_order_acquire) || written_.load(std::memory_order_acquire) -
                                                                    read_.load(std::memory_order_acquire) +
                                                                    kChunkFrames >=
                                                                capacity_;
    });
}

bool MusicStream::push(const std::vector<float>& chunk) {
    const size_t frames = chunk.size() / 2;
    size_t done = 0;
    while (done < frames) {
        const size_t w = written_.load(std::memory_order_relaxed);
        const size_t room = capacity_ - (w - read_.load(std::memory_order_acquire));
        const size_t n = std::min(room, frames - done);
        for (size_t i = 0; i < n; ++i) {
            const size_t at = ((w + i) % capacity_) * 2;
            ring_[at] = chunk[2 * (done + i)];
            ring_[at + 1] = chunk[2 * (done + i) + 1];
        }
        done += n;
        std::unique_lock lock(mutex_);
        written_.store(w + n, std::memory_order_release);
        progressed_.notify_all();
        if (n == 0) wake_.wait_for(lock, kPoll, [this] { return stop_; });
        if (stop_) return false;
    }
    return true;
}

void MusicStream::run() {
    auto decoder = std::make_unique<Decoder>(path_);
    size_t passFrames = 0; // frames the current pass through the file gave
    bool anyFrames = false;
    bool stopped = false;
    std::vector<float> chunk;
    for (;;) {
        chunk.clear();
        const size_t got = decoder->read(chunk, kChunkFrames);
        passFrames += got;
        anyFrames = anyFrames || got > 0;
        if (!push(chunk)) {
            stopped = true;
            break;
        }
        if (got == kChunkFrames) continue;
        // This pass is over.
        if (!loop_ || passFrames == 0) break;
        decoder = std::make_unique<Decoder>(path_);
        passFrames = 0;
    }
    if (!anyFrames && !stopped && onFailure_) onFailure_(path_);
    std::lock_guard lock(mutex_);
    finished_.store(true, std::memory_order_release);
    progressed_.notify_all();
}

} // namespace eng
