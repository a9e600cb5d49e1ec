#pragma once
// One background track, decoded on its own thread into a ring of samples that
// the audio callback drains. The two sides share only the ring and two atomic
// frame counters, so the callback never waits for the decoder: when the ring
// runs dry it plays silence for the gap.
//
// A looping track starts again from its first frame with no gap; a track that
// yields nothing on a whole pass (missing, damaged, empty) ends instead of
// spinning.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class MusicStream {
  public:
    // `capacityFrames` is how far ahead the decoder may run. `onFailure` is
    // called on the decoder thread when the file decodes to nothing.
    MusicStream(std::string path, bool loop, size_t capacityFrames,
                std::function<void(const std::string&)> onFailure);
    // Stops and joins the decoder thread; call it off the audio thread.
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Audio thread: adds up to `frames` stereo frames times `gain` into `out`
    // and returns how many it had. Never blocks.
    size_t mixInto(float* out, size_t frames, float gain);

    // Everything the track will ever give has been mixed.
    bool ended() const;

    // Blocks until the ring is full to within one decode step (4096 frames)
    // or the decoder has finished. For tests and tools: mixing at most 4096
    // frames after each wait never depends on thread timing.
    void waitUntilBuffered();

  private:
    void run();
    bool push(const std::vector<float>& chunk); // false when asked to stop
    size_t buffered() const;

    const std::string path_;
    const bool loop_;
    const size_t capacity_; // frames
    std::function<void(const std::string&)> onFailure_;
    std::vector<float> ring_;           // capacity_ stereo frames
    std::atomic<size_t> written_{0};    // frames ever written (decoder thread)
    std::atomic<size_t> read_{0};       // frames ever read (audio thread)
    std::atomic<bool> finished_{false}; // the decoder will write no more
    std::mutex mutex_;
    std::condition_variable wake_;       // room in the ring, or stopping
    std::condition_variable progressed_; // frames written, or finished
    bool stop_ = false;
    std::thread decoder_;
};

} // namespace eng
