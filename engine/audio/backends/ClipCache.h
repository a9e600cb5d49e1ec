#pragma once
// Sound effects by path, each decoded once on a loader thread and kept for
// the life of the cache (a game has a few dozen effects, none long). Asking
// never waits for decoding: the clip comes back at once and turns ready when
// its samples are in; until then the mixer holds its voice at the start.
#include "engine/audio/backends/Clip.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace eng {

class ClipCache {
  public:
    // Effects longer than `maxFrames` are cut there, so a stray long file
    // costs bounded memory. `onFailure` is called on the loader thread with
    // the path of each file that decoded to nothing.
    ClipCache(size_t maxFrames, std::function<void(const std::string&)> onFailure);
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    // Game thread. The pointer stays valid for the cache's life. An empty
    // path gives a clip that is ready and silent.
    const Clip* get(const std::string& path);

    // Blocks until every clip asked for so far is ready (tests and tools).
    void waitUntilLoaded();

  private:
    void run();

    const size_t maxFrames_;
    std::function<void(const std::string&)> onFailure_;
    std::unordered_map<std::string, std::unique_ptr<Clip>> clips_; // game thread only
    std::mutex mutex_;
    std::condition_variable wake_; // work queued, or stopping
    std::condition_variable idle_; // queue ran empty
    std::deque<Clip*> queue_;
    bool busy_ = false; // the loader is decoding a clip it took off the queue
    bool stop_ = false;
    std::thread loader_;
};

} // namespace eng
