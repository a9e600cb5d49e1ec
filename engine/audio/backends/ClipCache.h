#pragma once
// Sound effects by path, each decoded once on a loader thread and kept for
// the life of the cache (a game has a few dozen effects, none long). Asking
// never waits for decoding: the clip comes back at once and turns ready when
// its samples are in; until then the mixer holds its voice at the start.
//
// A host preloads every effect of its pack when it loads it, so that no
// first play has to wait. Two loader threads: one works through the
// preloads, the other decodes only clips asked for to play and not ready
// yet, so a tap during the preload waits for its own clip alone (or, when
// the preloader has that very clip in hand, for it to finish).
//
// A clip whose two sides are alike (every mono source) is kept as one
// channel: the same sound in half the memory.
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
#include <vector>

namespace eng {

class ClipCache {
  public:
    // Interleaved stereo at Decoder::kRate, at most `maxFrames` frames;
    // empty when the file does not decode.
    using DecodeFile = std::function<std::vector<float>(const std::string& path, size_t maxFrames)>;

    // Effects longer than `maxFrames` are cut there, so a stray long file
    // costs bounded memory. `onFailure` is called on the loader thread with
    // the path of each file that decoded to nothing. `decode` runs on the
    // loader thread; empty means Decoder::decodeFile.
    ClipCache(size_t maxFrames, std::function<void(const std::string&)> onFailure, DecodeFile decode = {});
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    // Game thread: the clip to play now. A clip still queued for preloading
    // goes to the play loader instead. The pointer stays valid for the
    // cache's life. An empty path gives a clip that is ready and silent.
    const Clip* get(const std::string& path);

    // Game thread: decode `path` after what is queued already, so a later
    // get() finds it ready. Asking again changes nothing.
    void preload(const std::string& path);

    // Game thread: bytes of samples held by the clips decoded so far.
    size_t decodedBytes() const;

    // Blocks until every clip asked for so far is ready (tests and tools).
    void waitUntilLoaded();

  private:
    Clip* find(const std::string& path, bool& created); // game thread
    void serve(std::deque<Clip*>& queue);               // a loader thread
    bool idle() const { return plays_.empty() && preloads_.empty() && busy_ == 0; }

    const size_t maxFrames_;
    std::function<void(const std::string&)> onFailure_;
    DecodeFile decode_;
    std::unordered_map<std::string, std::unique_ptr<Clip>> clips_; // game thread only
    std::mutex mutex_;
    std::condition_variable wake_; // work queued, or stopping
    std::condition_variable idle_; // nothing queued or being decoded
    std::deque<Clip*> plays_;      // asked for to play, in order asked
    std::deque<Clip*> preloads_;   // in order asked
    int busy_ = 0;                 // clips taken off a queue and being decoded
    bool stop_ = false;
    std::thread playLoader_; // serves plays_
    std::thread preloader_;  // serves preloads_
};

} // namespace eng
