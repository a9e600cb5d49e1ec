#include "engine/audio/backends/ClipCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

// Far beyond any decode here: only a loader that never gets to a clip
// runs into it, and the test then fails instead of hanging.
constexpr auto kStuck = std::chrono::seconds(20);

// Stands in for the decoder: counts decodes per path, and holds the decode
// of one path until the test lets it go, so what the other loader does
// meanwhile is seen without depending on thread timing.
class DecodeLog {
  public:
    explicit DecodeLog(std::string held = {}) : held_(std::move(held)) {}

    ClipCache::DecodeFile decoder() {
        return [this](const std::string& path, size_t) {
            std::unique_lock lock(mutex_);
            ++count_[path];
            if (path == held_) {
                holding_ = true;
                changed_.notify_all();
                changed_.wait_for(lock, kStuck, [this] { return released_; });
            }
            return samples_.count(path) ? samples_[path] : std::vector<float>(8, 0.5f);
        };
    }
    void give(const std::string& path, std::vector<float> samples) { samples_[path] = std::move(samples); }
    bool waitUntilHolding() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kStuck, [this] { return holding_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    int count(const std::string& path) {
        std::lock_guard lock(mutex_);
        return count_[path];
    }

  private:
    std::string held_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, int> count_;
    std::map<std::string, std::vector<float>> samples_;
    bool holding_ = false;
    bool released_ = false;
};

bool becomesReady(const Clip* clip) {
    for (const auto until = std::chrono::steady_clock::now() + kStuck;
         std::chrono::steady_clock::now() < until;) {
        if (clip->ready.load(std::memory_order_acquire)) return true;
        std::this_thread::yield();
    }
    return false;
}

// A first play while the preloader is busy with another clip (the pack
// loading as a child taps) is decoded at once by the play loader, and is
// not decoded a second time when its preload would have come.
TEST(ClipCache, APlayDoesNotWaitForThePreloadInHand) {
    DecodeLog log("first.m4a");
    ClipCache cache(1000, nullptr, log.decoder());
    cache.preload("first.m4a");
    ASSERT_TRUE(log.waitUntilHolding());
    for (const char* path : {"second.m4a", "click.m4a", "third.m4a"}) cache.preload(path);

    const Clip* click = cache.get("click.m4a");
    EXPECT_TRUE(becomesReady(click));
    EXPECT_EQ(log.count("second.m4a"), 0) << "the preloader is still held";
    log.release();
    cache.waitUntilLoaded();
    for (const char* path : {"first.m4a", "second.m4a", "click.m4a", "third.m4a"})
        EXPECT_EQ(log.count(path), 1) << path;
}

// Playing a clip the preloader has in hand waits for that decode instead
// of starting another.
TEST(ClipCache, APlayOfTheClipInHandWaitsForIt) {
    DecodeLog log("click.m4a");
    ClipCache cache(1000, nullptr, log.decoder());
    cache.preload("click.m4a");
    ASSERT_TRUE(log.waitUntilHolding());
    const Clip* click = cache.get("click.m4a");
    EXPECT_FALSE(click->ready.load());
    log.release();
    EXPECT_TRUE(becomesReady(click));
    cache.waitUntilLoaded();
    EXPECT_EQ(log.count("click.m4a"), 1);
}

// Asking again, in any order, never decodes a clip twice; an empty path is
// silence at once and never reaches the decoder.
TEST(ClipCache, EachClipIsDecodedOnceHoweverItIsAskedFor) {
    DecodeLog log;
    ClipCache cache(1000, nullptr, log.decoder());
    cache.preload("a.m4a");
    cache.preload("a.m4a");
    const Clip* a = cache.get("a.m4a");
    const Clip* b = cache.get("b.m4a");
    cache.preload("b.m4a");
    cache.waitUntilLoaded();
    EXPECT_EQ(cache.get("a.m4a"), a);
    cache.preload("a.m4a");
    EXPECT_EQ(cache.get("b.m4a"), b);
    cache.waitUntilLoaded();
    EXPECT_EQ(log.count("a.m4a"), 1);
    EXPECT_EQ(log.count("b.m4a"), 1);

    const Clip* silent = cache.get("");
    EXPECT_TRUE(silent->ready.load());
    EXPECT_EQ(silent->frames(), 0u);
    cache.preload("");
    cache.waitUntilLoaded();
    EXPECT_EQ(log.count(""), 0);
}

// Sides alike sample for sample are kept once; anything else stays stereo.
// What the cache says it holds is what its clips hold.
TEST(ClipCache, ClipsWithAlikeSidesAreKeptAsOneChannel) {
    const struct {
        const char* path;
        std::vector<float> decoded;
        int channels;
        std::vector<float> kept;
    } cases[] = {
        {"mono.m4a", {0.5f, 0.5f, -0.25f, -0.25f, 0.f, 0.f}, 1, {0.5f, -0.25f, 0.f}},
        {"stereo.m4a", {0.5f, 0.5f, -0.25f, 0.25f}, 2, {0.5f, 0.5f, -0.25f, 0.25f}},
        {"one side.m4a", {0.f, 0.125f}, 2, {0.f, 0.125f}},
        {"nothing.m4a", {}, 1, {}},
    };
    DecodeLog log;
    for (const auto& c : cases) log.give(c.path, c.decoded);
    ClipCache cache(1000, nullptr, log.decoder());
    size_t bytes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Clip* clip = cache.get(c.path);
        cache.waitUntilLoaded();
        ASSERT_TRUE(clip->ready.load());
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->samples, c.kept);
        EXPECT_EQ(clip->frames(), c.decoded.size() / 2);
        bytes += clip->samples.capacity() * sizeof(float);
        EXPECT_EQ(cache.decodedBytes(), bytes);
    }
}

// Each file that decodes to nothing is reported once, from whichever
// loader decoded it.
TEST(ClipCache, FilesThatDecodeToNothingAreReportedOnce) {
    DecodeLog log;
    log.give("broken.m4a", {});
    std::mutex mutex;
    std::vector<std::string> failed;
    ClipCache cache(
        1000,
        [&](const std::string& path) {
            std::lock_guard lock(mutex);
            failed.push_back(path);
        },
        log.decoder());
    cache.preload("broken.m4a");
    cache.get("broken.m4a");
    cache.get("fine.m4a");
    cache.waitUntilLoaded();
    cache.get("broken.m4a");
    std::lock_guard lock(mutex);
    EXPECT_EQ(failed, std::vector<std::string>{"broken.m4a"});
}

} // namespace
} // namespace eng
