#pragma once
// The supermarket under test: the level built by its scene factory, art of
// known sizes, and the steps a child takes to get to each phase of a trip.
//
// Art: the joystick base is 150 points wide, so at U = 1 its radius is 75
// and the direction zones use v = 25, s = 50, all exact in float.
#include "engine/nodes/Label.h"
#include "game/kit/VekButtonImage.h"
#include "game/levels/market/MarketScene.h"
#include "tests/game/wide_frame.h"
#include "tests/support/GameHarness.h"

namespace chores::test {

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
