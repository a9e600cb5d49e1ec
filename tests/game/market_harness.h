#pragma once
// The supermarket under test: the level built by its scene factory, art of
// known sizes, and the steps a child takes to get to each phase of a trip.
//
// Art: the joystick base is 150 points wide, so at U = 1 its radius is 75
// and the direction zones use v = 25, s = 50, all exact in float.
#include "engine/core/Random.h"
#include "engine/nodes/Label.h"
#include "game/kit/VekButtonImage.h"
#include "game/levels/market/MarketScene.h"
#include "tests/game/wide_frame.h"
#include "tests/support/GameHarness.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace chores::test {

// A shopping list by category code 1..5 at [code]: the article listed and
// how many of it; 0 in `article` or `wanted` takes whatever is drawn.
struct ShoppingList {
    std::array<int, 6> article{};
    std::array<int, 6> wanted{};
};
// The list the board's tap draws from `r`: the five counts (vegetable, toy,
// fruit, drink, dress), then drink, vegetable, fruit, toy, dress, each from
// its own number.
inline ShoppingList drawnList(eng::Random r) {
    ShoppingList d;
    for (int code : {1, 3, 2, 4, 5})
        d.wanted[static_cast<std::size_t>(code)] = static_cast<int>(r.next() & 1u) + 1;
    d.article[4] = static_cast<int>(r.next() % 6u) + 4;
    d.article[1] = static_cast<int>(r.next() & 7u) + 1;
    d.article[2] = static_cast<int>(r.next() % 6u) + 1;
    d.article[3] = static_cast<int>(r.next() % 10u) + 1;
    d.article[5] = static_cast<int>(r.next() % 5u) + 1;
    return d;
}

class MarketHarness : public GameHarness {
  protected:
    static constexpr std::uint64_t kGameStartFrame = 360; // 6 s after the scene's first frame
    static constexpr float kLowering = 24;                // points the joystick test lowers a touch

    void SetUp() override {
        GameHarness::SetUp();
        addArt();
        market = start<MarketScene>();
        ASSERT_NE(market, nullptr);
    }
    void addArt() {
        art("Joystick_Direction.png", 150, 150);
        art("Joystick_Move.png", 60, 60);
        art("menucard.png", 120, 80);
        art("btn_close.png", 100, 100);
        art("Icon.png", 57, 57);
        art("book.png", 600, 700);
        art("trolly_1.png", 220, 200);
        art("trolly_2.png", 220, 200);
        art("setting.png", 80, 80);
    }
    // A fresh engine with `s` as its seed and the level started again.
    void restartWithSeed(std::uint64_t s) {
        seed = s;
        makeEngine();
        market = start<MarketScene>();
        ASSERT_NE(market, nullptr);
    }

    // A fresh engine in the 2048 x 1152 frame, where the horizontal, vertical
    // and uniform design scales differ, and the level started again.
    void restartWide() {
        makeEngine();
        engine->setDesignResolution(kWideW, kWideH, eng::ResolutionPolicy::ExactFit);
        market = start<MarketScene>();
        ASSERT_NE(market, nullptr);
    }

    // --- the trip's steps --------------------------------------------------
    // Taps the list board once input is on; returns the frame the finger
    // went down (the book opens in that frame).
    std::uint64_t openBook() {
        runTo(kGameStartFrame);
        const eng::Vec2 board = market->listBoard->position();
        return tap(board.x, board.y + kLowering) - 1;
    }
    // Taps the close button once it has grown; returns the frame it fired in
    // (the lift).
    std::uint64_t closeBook() {
        runFrames(40);
        return tap(centre(market->closeButtonItem));
    }
    // Opens the list, closes it and lets the close settle: shopping runs.
    void startShopping() {
        openBook();
        closeBook();
        runFrames(70); // past card_method and the shopping prompt
    }
    // The level started again with the first seed whose list is `want`, and
    // shopping under way with that list. Before the board is tapped the
    // engine's random source has drawn once, for the shopper's first face.
    void startShoppingWith(const ShoppingList& want) {
        std::uint64_t s = 1;
        for (;; ++s) {
            eng::Random r(s);
            r.next();
            const ShoppingList d = drawnList(r);
            bool match = true;
            for (std::size_t c = 1; c <= 5; ++c) {
                match = match && (want.article[c] == 0 || want.article[c] == d.article[c]);
                match = match && (want.wanted[c] == 0 || want.wanted[c] == d.wanted[c]);
            }
            if (match) break;
        }
        restartWithSeed(s);
        startShopping();
        for (int c = 1; c <= 5; ++c) {
            SCOPED_TRACE(c);
            const std::size_t i = static_cast<std::size_t>(c);
            if (want.article[i]) {
                ASSERT_EQ(market->listedArticle(c), want.article[i]);
            }
            if (want.wanted[i]) {
                ASSERT_EQ(market->wantedCount(c), want.wanted[i]);
            }
        }
    }

    // --- the joystick, in points from its centre, lowered as the level reads them
    eng::Vec2 stick(float dx, float dy) const {
        return {market->joystickCentre.x + dx, market->joystickCentre.y + dy + kLowering};
    }
    void holdStick() {
        const eng::Vec2 p = stick(0, 0);
        down(p.x, p.y);
        runFrames(1);
    }
    void moveStick(float dx, float dy) {
        const eng::Vec2 p = stick(dx, dy);
        move(p.x, p.y);
        runFrames(1);
    }
    void releaseStick(float dx = 0, float dy = 0) {
        const eng::Vec2 p = stick(dx, dy);
        up(p.x, p.y);
        runFrames(1);
    }

    float trolleyX() const { return market->trolleyBack->x(); }

    // --- shelves and the basket ---------------------------------------------
    // Art for every shelf article, read when the level builds its shelves:
    // start the level again after it.
    void addShelfArt() {
        for (int k = 1; k <= 8; ++k) art("vegetable_btn_" + std::to_string(k) + ".png", 150, 120);
        for (int k = 1; k <= 6; ++k) art("fruit_btn_" + std::to_string(k) + ".png", 130, 130);
        for (int k = 1; k <= 10; ++k) art("btn_toy_" + std::to_string(k) + ".png", 95, 105);
        for (int k = 1; k <= 9; ++k) art("colddrink_btn_" + std::to_string(k) + ".png", 48, 64);
        for (int k = 1; k <= 5; ++k) art("btn_boy_dress_" + std::to_string(k) + ".png", 150, 180);
    }
    // Floor x where a category's shelf is in view with the trolley there.
    static float shelfMiddle(int category) {
        static constexpr float middle[] = {0, 560, 1540, 2690, 2240, 3510};
        return middle[category];
    }
    // Drives with the stick, as a child does, until the trolley is within
    // one step of floor x (or the drive stops), and lets go of the stick.
    void driveTo(float x) {
        const float dx = x < trolleyX() ? -50.f : 50.f;
        holdStick();
        moveStick(dx, 0);
        for (int i = 0;
             i < 2000 && std::abs(trolleyX() - x) > 5.f && market->isScheduled(&MarketScene::flying); ++i)
            runFrames(1);
        releaseStick(dx, 0);
    }
    // Drives to the category's shelf and drags its listed article into the
    // basket `n` times, each landing before the next.
    void putInBasket(int category, int n) {
        if (n <= 0) return;
        driveTo(shelfMiddle(category));
        for (int i = 0; i < n; ++i) {
            const eng::Vec2 from = centre(
                market->shelfItems(category)[static_cast<std::size_t>(market->listedArticle(category))]);
            const eng::Vec2 to = centre(market->basketMarker);
            down(from.x, from.y);
            runFrames(1);
            move(to.x, to.y);
            runFrames(1);
            up(to.x, to.y);
            runFrames(40); // past the landing
        }
    }
    // Everything on the list into the basket but `missing` of each category
    // in `short`, shelf by shelf from left to right.
    void fillBasket(const std::vector<int>& shortOf = {}, int missing = 1) {
        for (int c : {1, 2, 4, 3, 5}) {
            int n = market->wantedCount(c);
            for (int s : shortOf) n -= s == c ? missing : 0;
            putInBasket(c, n);
        }
    }
    // Plays of `file` after sound index `from`.
    std::size_t playsSince(std::size_t from, const std::string& file) const {
        std::size_t n = 0;
        for (std::size_t i = from; i < sounds.size(); ++i)
            n += sounds[i].event.kind == eng::AudioEvent::Kind::EffectPlay && sounds[i].event.file == file;
        return n;
    }
    // The frame `file` was first played in, or 0.
    std::uint64_t firstPlay(const std::string& file) const {
        for (const SoundEvent& e : sounds)
            if (e.event.kind == eng::AudioEvent::Kind::EffectPlay && e.event.file == file) return e.frame;
        return 0;
    }

    MarketScene* market = nullptr;
};

} // namespace chores::test
