#pragma once
// A few threads kept for the whole process that the rasteriser shares a
// frame out to, band by band. Started on first use and never one per frame:
// a screenshot or a software window's frame costs a wake-up, not a thread.
//
// One frame at a time: a second caller that finds the workers busy (another
// thread painting) does its own work alone, which draws the same bytes.
#include <functional>

namespace eng {

class RasterWorkers {
  public:
    // Upper bound on the threads a frame is shared out to by default; a
    // picture of 1024 x 768 stops gaining from more long before this.
    static constexpr int kMostDefault = 8;
    // Never more than this, whatever is asked.
    static constexpr int kMost = 64;

    // The process's workers.
    static RasterWorkers& shared();

    // Threads a frame is drawn on: the cores the process may run on, capped
    // at kMostDefault, unless set. setThreads(n) for n >= 1 fixes it (capped
    // at kMost; tests compare 1 against several); 0 goes back to the default.
    static int threads();
    static void setThreads(int n);
    // The cores this process may run on now (its affinity where the system
    // has one, else the hardware's count; 0 when unknown).
    static int coresToRunOn();

    // Calls work(i) once for every i in 0..count-1, on up to `threads`
    // threads (the caller's among them), and returns when all are done.
    // With one thread, or when no worker can be had, the caller does all.
    void run(int threads, int count, const std::function<void(int)>& work);

    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

  private:
    RasterWorkers();
    struct State;
    State* state_;
};

} // namespace eng
