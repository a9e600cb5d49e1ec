#include "engine/audio/backends/ClipCache.h"

#include "engine/audio/backends/Decoder.h"

namespace eng {

ClipCache::ClipCache(size_t maxFrames, std::function<void(const std::string&)> onFailure)
    : maxFrames_(maxFrames), onFailure_(std::move(onFailure)), loader_([this] { run(); }) {}

ClipCache::~ClipCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    loader_.join();
}

const Clip* ClipCache::get(const std::string& path) {
    auto& slot = clips_[path];
    if (slot) return slot.get();
    slot = std::make_unique<Clip>();
    slot->path = path;
    if (path.empty()) {
        slot->ready.store(true, std::memory_order_release);
        return slot.get();
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(slot.get());
    }
    wake_.notify_one();
    return slot.get();
}

void ClipCache::waitUntilLoaded() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ClipCache::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Clip* clip = queue_.front();
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        clip->samples = Decoder::decodeFile(clip->path, maxFrames_);
        clip->samples.shrink_to_fit();
        const bool failed = clip->samples.empty();
        clip->ready.store(true, std::memory_order_release);
        if (failed && onFailure_) onFailure_(clip->path);
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

} // namespace eng
