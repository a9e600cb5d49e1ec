/*
 * Game-thread calls look a path up in the clip map, creating the entry on first request, and queue
 * new clips under the mutex. Two loader threads run the same loop over different queues: take a
 * clip, decode it unlocked, fill it, then set its ready flag. The map itself needs no lock because
 * the loaders hold only clip pointers, which stay put when the map rehashes.
 */
#include "engine/audio/backends/ClipCache.h"

#include "engine/audio/backends/Decoder.h"

#include <algorithm>

namespace eng {

namespace {

// Keeps one side of interleaved stereo whose sides are alike, sample for
// sample (a mono source widened by the decoder). Returns the channels kept.
int foldAlikeSides(std::vector<float>& samples) {
    const size_t frames = samples.size() / 2;
    for (size_t i = 0; i < frames; ++i)
        if (samples[2 * i] != samples[2 * i + 1]) return 2;
    // Folding in place is sound because the read index 2i never falls behind the write index i:
    // {a, a, b, b} becomes {a, b}. Empty input also ends up as one channel with zero frames.
    for (size_t i = 0; i < frames; ++i) samples[i] = samples[2 * i];
    samples.resize(frames);
    return 1;
}

} // namespace

ClipCache::ClipCache(size_t maxFrames, std::function<void(const std::string&)> onFailure, DecodeFile decode)
    : maxFrames_(maxFrames), onFailure_(std::move(onFailure)),
      decode_(decode ? std::move(decode) : DecodeFile(&Decoder::decodeFile)),
      playLoader_([this] { serve(plays_); }), preloader_([this] { serve(preloads_); }) {}

ClipCache::~ClipCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Both loaders wait on this one condition, so waking a single thread could pick the one whose
    // queue is empty.
    wake_.notify_all();
    playLoader_.join();
    preloader_.join();
}

Clip* ClipCache::find(const std::string& path, bool& created) {
    auto& slot = clips_[path];
    created = !slot;
    if (created) {
        slot = std::make_unique<Clip>();
        slot->path = path;
        if (path.empty()) slot->ready.store(true, std::memory_order_release);
    }
    return slot.get();
}

const Clip* ClipCache::get(const std::string& path) {
    bool created = false;
    Clip* clip = find(path, created);
    if (clip->ready.load(std::memory_order_acquire)) return clip;
    {
        std::lock_guard lock(mutex_);
        if (!created) {
            // Queued as a preload: the play loader takes it. Already asked
            // for, or in a loader's hands: it comes as soon as it can.
            const auto queued = std::find(preloads_.begin(), preloads_.end(), clip);
            if (queued == preloads_.end()) return clip;
            preloads_.erase(queued);
        }
        plays_.push_back(clip);
    }
    wake_.notify_all();
    return clip;
}

void ClipCache::preload(const std::string& path) {
    bool created = false;
    Clip* clip = find(path, created);
    if (!created || clip->ready.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(mutex_);
        preloads_.push_back(clip);
    }
    wake_.notify_all();
}

size_t ClipCache::decodedBytes() const {
    size_t bytes = 0;
    for (const auto& [path, clip] : clips_)
        if (clip->ready.load(std::memory_order_acquire)) bytes += clip->samples.capacity() * sizeof(float);
    return bytes;
}

void ClipCache::waitUntilLoaded() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return idle(); });
}

void ClipCache::serve(std::deque<Clip*>& queue) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue.empty(); });
        // Stopping wins over queued work, so the destructor waits at most for the decodes in hand,
        // and clips still queued never turn ready.
        if (stop_) return;
        Clip* clip = queue.front();
        queue.pop_front();
        ++busy_;
        lock.unlock();
        std::vector<float> samples = decode_(clip->path, maxFrames_);
        clip->channels = foldAlikeSides(samples);
        samples.shrink_to_fit();
        const bool failed = samples.empty();
        clip->samples = std::move(samples);
        clip->ready.store(true, std::memory_order_release);
        // Runs unlocked but before the busy count drops, so waitUntilLoaded() returns only after
        // failures have been passed on.
        if (failed && onFailure_) onFailure_(clip->path);
        lock.lock();
        --busy_;
        if (idle()) idle_.notify_all();
    }
}

} // namespace eng
