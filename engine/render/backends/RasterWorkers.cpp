#include "engine/render/backends/RasterWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace eng {

namespace {

std::atomic<int> gThreads{0}; // 0: the default

} // namespace

struct RasterWorkers::State {
    std::mutex busy; // held by the caller whose frame the workers are on

    std::mutex m; // everything below
    std::condition_variable wake, done;
    std::vector<std::thread> threads;
    bool stop = false;
    // The job: seats are the workers that may still join it, active those
    // in it now. A new generation is a new job.
    std::uint64_t generation = 0;
    const std::function<void(int)>* work = nullptr;
    int count = 0;
    int seats = 0;
    int active = 0;
    std::atomic<int> next{0};

    void drain() {
        for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) (*work)(i);
    }

    void serve() {
        std::unique_lock<std::mutex> lock(m);
        std::uint64_t seen = 0;
        for (;;) {
            wake.wait(lock, [&] { return stop || (generation != seen && seats > 0); });
            if (stop) return;
            seen = generation;
            --seats;
            ++active;
            lock.unlock();
            drain();
            lock.lock();
            if (--active == 0) done.notify_all();
        }
    }
};

RasterWorkers& RasterWorkers::shared() {
    static RasterWorkers workers;
    return workers;
}

int RasterWorkers::threads() {
    const int set = gThreads.load(std::memory_order_relaxed);
    if (set > 0) return set;
    return std::clamp(coresToRunOn(), 1, kMostDefault);
}

int RasterWorkers::coresToRunOn() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The machine's count says nothing of a process held to fewer cores
    // (taskset, a container's share): more threads than it may run on only
    // take turns.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(CPU_COUNT(&allowed), 1);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

void RasterWorkers::setThreads(int n) {
    gThreads.store(std::clamp(n, 0, kMost), std::memory_order_relaxed);
}

RasterWorkers::RasterWorkers() : state_(new State) {}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard<std::mutex> lock(state_->m);
        state_->stop = true;
    }
    state_->wake.notify_all();
    for (std::thread& t : state_->threads) t.join();
    delete state_;
}

void RasterWorkers::run(int threads, int count, const std::function<void(int)>& work) {
    State& s = *state_;
    threads = std::min({threads, count, kMost});
    std::unique_lock<std::mutex> mine(s.busy, std::defer_lock);
    if (threads > 1) mine.try_lock();
    if (!mine.owns_lock()) {
        for (int i = 0; i < count; ++i) work(i);
        return;
    }
    // Workers are only added (under `busy`), and only as many as asked for.
    try {
        while (static_cast<int>(s.threads.size()) < threads - 1) s.threads.emplace_back([&s] { s.serve(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    {
        std::lock_guard<std::mutex> lock(s.m);
        s.work = &work;
        s.count = count;
        s.next.store(0, std::memory_order_relaxed);
        s.seats = std::min(threads - 1, static_cast<int>(s.threads.size()));
        ++s.generation;
    }
    s.wake.notify_all();
    s.drain();
    // No one joins now; `work` must outlive those still in it.
    std::unique_lock<std::mutex> lock(s.m);
    s.seats = 0;
    s.done.wait(lock, [&] { return s.active == 0; });
    s.work = nullptr;
}

} // namespace eng
