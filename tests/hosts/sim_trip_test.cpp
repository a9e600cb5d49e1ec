// The repository's demo trip played through the real game: from the home
// screen through level select into the supermarket, the list, every listed
// article into the trolley, the far-end stamps, the checkout, the
// level-complete panel and on to the recycling level. The trace must show
// each cue of the trip's end at its frame.
#include "tests/hosts/sim_played_script.h"

namespace chores::sim {
namespace {

using Trip = test::PlayedScript<>;

std::vector<std::uint64_t> every(std::uint64_t first, std::uint64_t step, int n) {
    std::vector<std::uint64_t> out;
    for (int k = 0; k < n; ++k) out.push_back(first + step * static_cast<std::uint64_t>(k));
    return out;
}

class SimTripTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        trip_ = new Trip(test::playScript({"--seed", "1", CHORES_REPO_DIR "/scripts/sim/trip.script"}));
    }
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
    EXPECT_EQ(trip().scenes(),
              (std::vector<std::string>{"HelloWorld", "LevelScreen", "MarketScene", "RecycleArea"}));
    EXPECT_EQ(trip().framesOf("scene", "MarketScene"), std::vector<std::uint64_t>{394});
    // An advertisement with the supermarket's picture and with the panel's
    // next button, whose scene follows on the next frame.
    const std::vector<std::uint64_t> ads = trip().framesOf("host", "displayInterstitial");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0], 273u);
    EXPECT_EQ(trip().framesOf("scene", "RecycleArea"), std::vector<std::uint64_t>{ads[1] + 1});
    // The next button clicks as it sends the child on, after the last star.
    EXPECT_EQ(trip().effectFrames("button.m4a").back(), ads[1]);
    EXPECT_LT(trip().effectFrames("Star.m4a").back(), ads[1]);
}

TEST_F(SimTripTest, EveryListedArticleIsTakenAndNothingIsRefused) {
    // vegetable 4 x 2, fruit 2, drink 7, toy 9 x 2, dress 4 x 2
    EXPECT_EQ(trip().effectFrames("Items in Bucket.m4a").size(), 8u);
    EXPECT_EQ(trip().effectFrames("thank you.m4a"), trip().effectFrames("Items in Bucket.m4a"));
    EXPECT_TRUE(trip().effectFrames("incorrect 2.m4a").empty());
    EXPECT_EQ(trip().effectFrames("carrot.m4a").size(), 2u);
    EXPECT_EQ(trip().effectFrames("Banana.m4a").size(), 1u);
    // The three position prompts on the way, and no missing-row prompt.
    for (const char* prompt : {"pick up some drinks.m4a", "wow toys.m4a", "select your  cloths now.m4a"})
        EXPECT_EQ(trip().effectFrames(prompt).size(), 1u) << prompt;
    for (const char* prompt : {"Go to the vegetable corner.m4a", "fruit corner.m4a"})
        EXPECT_TRUE(trip().effectFrames(prompt).empty()) << prompt;
}

// Stamps 0.1 s after each of the six stamping steps (one a second from the
// check) and after the paid mark; coins every 0.5 s from the tap; the bill
// 1 s after the tenth; the panel 2.5 s after the bill; stars a second apart.
TEST_F(SimTripTest, TheTripEndsOnTheLevelCompletePanelWithEachCueOnItsFrame) {
    EXPECT_EQ(trip().effectFrames("its time to pay the bill.m4a"), std::vector<std::uint64_t>{kCheck + 30});
    const std::uint64_t bill = kTap + 360;
    std::vector<std::uint64_t> stamps = every(kCheck + 66, 60, 6);
    stamps.push_back(bill + 120); // the paid mark at 1.9 s into the bill
    EXPECT_EQ(trip().effectFrames("stamp.m4a"), stamps);
    EXPECT_EQ(trip().effectFrames("cashregister.m4a"), every(kTap + 36, 30, 10));
    const std::uint64_t complete = bill + 150;
    EXPECT_EQ(trip().effectFrames("firecraker.mp3"), std::vector<std::uint64_t>{complete});
    // Three stars: the trip took well under 6000 frames.
    EXPECT_EQ(trip().effectFrames("Star.m4a"), every(complete + 66, 60, 3));
}

TEST_F(SimTripTest, PicturesOfTheStripAreTakenAtTheirMoments) {
    const std::vector<test::PlayedShot<>>& shots = trip().shots;
    ASSERT_EQ(shots.size(), 5u);
    const char* names[] = {"trip-list.png", "trip-shopping.png", "trip-stamps.png", "trip-paid.png",
                           "trip-complete.png"};
    for (std::size_t i = 0; i < shots.size(); ++i) EXPECT_EQ(shots[i].file, names[i]);
    EXPECT_GT(shots[2].frame, kCheck + 300);     // all five rows stamped
    EXPECT_LT(shots[2].frame, kCheck + 360);     // the book still open
    EXPECT_GT(shots[3].frame, kTap + 360 + 114); // the paid mark shows
    EXPECT_GT(shots[4].frame, kTap + 510 + 180); // the third star is out
    EXPECT_LT(shots[4].frame, trip().framesOf("scene", "RecycleArea").front());
}

} // namespace
} // namespace chores::sim
