// The repository's demo trip played through the real game: from the home
// screen through level select into the supermarket, the list, every listed
// article into the trolley, the far-end stamps, the checkout, the
// level-complete panel and on to the recycling level. The trace must show
// each cue of the trip's end at its frame.
#include "engine/platform/Engine.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"
#include "hosts/sim/TempFolder.h"
#include "tests/hosts/sim_json_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace chores::sim {
namespace {

using test::Json;
using test::JsonReader;

struct Event {
    std::uint64_t frame;
    std::string ev;
    std::string what; // the file, scene name or host method
};

struct Shot {
    std::string file;
    std::uint64_t frame;
};

struct Trip {
    std::vector<Event> events;
    std::vector<Shot> shots;
};

// Plays the script in this process. This binary has no renderer, so a
// stand-in takes the pictures: it only notes which and when.
Trip playTrip() {
    Trip trip;
    setScreenshotHook([&trip](const std::string& file) {
        trip.shots.push_back({file, eng::Engine::get().frameCount()});
        return true;
    });
    struct Unhook {
        ~Unhook() { setScreenshotHook(nullptr); }
    } unhook;
    TempFolder dir;
    const std::string trace = dir.path() + "/trip.jsonl";
    std::ostringstream err;
    EXPECT_EQ(simMain({"--seed", "1", "--trace", trace, CHORES_REPO_DIR "/scripts/sim/trip.script"}, err),
              kExitOk)
        << err.str();
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::optional<Json> j = JsonReader::parse(line);
        EXPECT_TRUE(j.has_value()) << line;
        if (!j) continue;
        Event e{static_cast<std::uint64_t>(j->get("frame")->num), j->get("ev")->str, {}};
        for (const char* key : {"file", "name", "method"})
            if (const Json* v = j->get(key)) e.what = v->str;
        trip.events.push_back(e);
    }
    return trip;
}

std::vector<std::uint64_t> framesOf(const Trip& t, const std::string& ev, const std::string& what) {
    std::vector<std::uint64_t> out;
    for (const Event& e : t.events)
        if (e.ev == ev && e.what == what) out.push_back(e.frame);
    return out;
}
std::vector<std::uint64_t> effectFrames(const Trip& t, const std::string& file) {
    return framesOf(t, "effect", file);
}
std::vector<std::uint64_t> every(std::uint64_t first, std::uint64_t step, int n) {
    std::vector<std::uint64_t> out;
    for (int k = 0; k < n; ++k) out.push_back(first + step * static_cast<std::uint64_t>(k));
    return out;
}

class SimTripTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { trip_ = new Trip(playTrip()); }
    static void TearDownTestSuite() {
        delete trip_;
        trip_ = nullptr;
    }
    static const Trip& trip() { return *trip_; }

    // Where the script's timeline puts the two moments the rest hangs on:
    // the far-end check (the drive from the dress shelf reaches the end on
    // its 168th frame) and the frame the finger goes down on the shopper.
    static constexpr std::uint64_t kCheck = 2214;
    static constexpr std::uint64_t kTap = 2666;

  private:
    static Trip* trip_;
};
Trip* SimTripTest::trip_ = nullptr;

TEST_F(SimTripTest, ScreensFromHomeToTheRecyclingLevel) {
    std::vector<std::string> scenes;
    for (const Event& e : trip().events)
        if (e.ev == "scene") scenes.push_back(e.what);
    EXPECT_EQ(scenes, (std::vector<std::string>{"HelloWorld", "LevelScreen", "MarketScene", "RecycleArea"}));
    EXPECT_EQ(framesOf(trip(), "scene", "MarketScene"), std::vector<std::uint64_t>{394});
    // An advertisement with the supermarket's picture and with the panel's
    // next button, whose scene follows on the next frame.
    const std::vector<std::uint64_t> ads = framesOf(trip(), "host", "displayInterstitial");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0], 273u);
    EXPECT_EQ(framesOf(trip(), "scene", "RecycleArea"), std::vector<std::uint64_t>{ads[1] + 1});
    // The next button clicks as it sends the child on, after the last star.
    EXPECT_EQ(effectFrames(trip(), "button.m4a").back(), ads[1]);
    EXPECT_LT(effectFrames(trip(), "Star.m4a").back(), ads[1]);
}

TEST_F(SimTripTest, EveryListedArticleIsTakenAndNothingIsRefused) {
    // vegetable 4 x 2, fruit 2, drink 7, toy 9 x 2, dress 4 x 2
    EXPECT_EQ(effectFrames(trip(), "Items in Bucket.m4a").size(), 8u);
    EXPECT_EQ(effectFrames(trip(), "thank you.m4a"), effectFrames(trip(), "Items in Bucket.m4a"));
    EXPECT_TRUE(effectFrames(trip(), "incorrect 2.m4a").empty());
    EXPECT_EQ(effectFrames(trip(), "carrot.m4a").size(), 2u);
    EXPECT_EQ(effectFrames(trip(), "Banana.m4a").size(), 1u);
    // The three position prompts on the way, and no missing-row prompt.
    for (const char* prompt : {"pick up some drinks.m4a", "wow toys.m4a", "select your  cloths now.m4a"})
        EXPECT_EQ(effectFrames(trip(), prompt).size(), 1u) << prompt;
    for (const char* prompt : {"Go to the vegetable corner.m4a", "fruit corner.m4a"})
        EXPECT_TRUE(effectFrames(trip(), prompt).empty()) << prompt;
}

// Stamps 0.1 s after each of the six stamping steps (one a second from the
// check) and after the paid mark; coins every 0.5 s from the tap; the bill
// 1 s after the tenth; the panel 2.5 s after the bill; stars a second apart.
TEST_F(SimTripTest, TheTripEndsOnTheLevelCompletePanelWithEachCueOnItsFrame) {
    EXPECT_EQ(effectFrames(trip(), "its time to pay the bill.m4a"), std::vector<std::uint64_t>{kCheck + 30});
    const std::uint64_t bill = kTap + 360;
    std::vector<std::uint64_t> stamps = every(kCheck + 66, 60, 6);
    stamps.push_back(bill + 120); // the paid mark at 1.9 s into the bill
    EXPECT_EQ(effectFrames(trip(), "stamp.m4a"), stamps);
    EXPECT_EQ(effectFrames(trip(), "cashregister.m4a"), every(kTap + 36, 30, 10));
    const std::uint64_t complete = bill + 150;
    EXPECT_EQ(effectFrames(trip(), "firecraker.mp3"), std::vector<std::uint64_t>{complete});
    // Three stars: the trip took well under 6000 frames.
    EXPECT_EQ(effectFrames(trip(), "Star.m4a"), every(complete + 66, 60, 3));
}

TEST_F(SimTripTest, PicturesOfTheStripAreTakenAtTheirMoments) {
    const std::vector<Shot>& shots = trip().shots;
    ASSERT_EQ(shots.size(), 5u);
    const char* names[] = {"trip-list.png", "trip-shopping.png", "trip-stamps.png", "trip-paid.png",
                           "trip-complete.png"};
    for (std::size_t i = 0; i < shots.size(); ++i) EXPECT_EQ(shots[i].file, names[i]);
    EXPECT_GT(shots[2].frame, kCheck + 300);     // all five rows stamped
    EXPECT_LT(shots[2].frame, kCheck + 360);     // the book still open
    EXPECT_GT(shots[3].frame, kTap + 360 + 114); // the paid mark shows
    EXPECT_GT(shots[4].frame, kTap + 510 + 180); // the third star is out
    EXPECT_LT(shots[4].frame, framesOf(trip(), "scene", "RecycleArea").front());
}

} // namespace
} // namespace chores::sim
