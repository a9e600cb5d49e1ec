#pragma once
// The shared level chrome under test, in each of the four levels. The
// levels run in a 2048 x 1152 design frame, so the horizontal (2), vertical
// (1.5) and uniform (1.75) design scales differ and a row that picks the
// wrong one shows. Each level is wrapped in a Probe that records when the
// chrome calls the level's own hooks; the supermarket row runs on a small
// stand-in with a HUD layer, as the supermarket holds its panel.
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"
#include "game/chrome/LevelChrome.h"
#include "game/kit/VekButton.h"
#include "game/kit/VekButtonImage.h"
#include "game/levels/cleaning/CleanningView.h"
#include "game/levels/fruit/FruitCutting.h"
#include "game/levels/recycle/RecycleArea.h"
#include "tests/game/wide_frame.h"
#include "tests/support/GameHarness.h"

#include <ostream>
#include <string>
#include <vector>

namespace chores::test {

struct HookCall {
    std::string name;
    std::uint64_t frame;
};

class HookRecorder {
  public:
    virtual ~HookRecorder() = default;
    std::vector<HookCall> hooks;
    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const HookCall& h : hooks) n += h.name == name ? 1 : 0;
        return n;
    }
    // Frames of every call of `name`, in order.
    std::vector<std::uint64_t> frames(const std::string& name) const {
        std::vector<std::uint64_t> out;
        for (const HookCall& h : hooks)
            if (h.name == name) out.push_back(h.frame);
        return out;
    }

  protected:
    void record(const char* name) { hooks.push_back({name, eng::Engine::get().frameCount()}); }
};

template <class Base> class Probe : public Base, public HookRecorder {
  public:
    static eng::Scene* scene() { return makeScene<Probe>(); }
    Probe() = default;
    void touchON() override {
        record("touchON");
        Base::touchON();
    }
    void touchOFF() override {
        record("touchOFF");
        Base::touchOFF();
    }
    void hideLevelHints() override {
        record("hideLevelHints");
        Base::hideLevelHints();
    }
    void setLevelMenusTouch(bool on) override {
        record(on ? "levelMenusOn" : "levelMenusOff");
        Base::setLevelMenusTouch(on);
    }
    void stopLevelSounds() override {
        record("stopLevelSounds");
        Base::stopLevelSounds();
    }
};

// The supermarket as far as its chrome goes: its settings layer, 35 points
// below its place, is the HUD layer that holds the pause button and the
// panel; the level takes touches once built.
class MarketStandIn : public LevelChrome {
  public:
    MarketStandIn() : LevelChrome(LevelKind::Market) {}
    eng::Layer* hudLayer = nullptr;

  protected:
    void buildLevel() override { hudLayer = settingsLayer; }
    void startLevel() override { setTouchEnabled(true); }
};

// A level of the kind whose whole play is lifting a finger: each finger
// that lifts is one task done, which the recycling and cleaning rows count
// to their target, and one fruit cut, which the fruit-cutting row's star
// rule reads. It builds nothing, so any point off the pause button is free.
class TapLevel : public LevelChrome {
  public:
    explicit TapLevel(LevelKind kind) : LevelChrome(kind) {}
    int lifts() const { return lifts_; }

    int starCounter() const override { return levelKind() == LevelKind::Fruit ? lifts_ : frameTicks; }
    void touchesEnded(const eng::TouchSet& touches) override {
        for (std::size_t i = 0; i < touches.size(); ++i) lifted();
    }
    // The fruit-cutting row takes touches one by one.
    bool touchBegan(eng::Touch*) override { return true; }
    void touchEnded(eng::Touch*) override { lifted(); }

  private:
    void lifted() {
        ++lifts_;
        ++tasksDone;
    }
    int lifts_ = 0;
};

const char* kindName(LevelKind k);

} // namespace chores::test

namespace chores {
// Names the level in test output.
inline void PrintTo(LevelKind k, std::ostream* os) {
    *os << test::kindName(k);
}
} // namespace chores

namespace chores::test {

inline const char* kindName(LevelKind k) {
    switch (k) {
    case LevelKind::Market:
        return "Market";
    case LevelKind::Recycle:
        return "Recycle";
    case LevelKind::Fruit:
        return "Fruit";
    case LevelKind::Cleaning:
        return "Cleaning";
    }
    return "?";
}

class ChromeHarness : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        for (const Art& a : kChromeArt) art(a.name, a.width, a.height);
        engine->setDesignResolution(kWideW, kWideH, eng::ResolutionPolicy::ExactFit);
    }

    // Builds the level of `kind` and runs its first frame.
    LevelChrome* startLevel(LevelKind kind) {
        LevelChrome* level = nullptr;
        switch (kind) {
        case LevelKind::Market:
            level = start<Probe<MarketStandIn>>();
            break;
        case LevelKind::Recycle:
            level = start<Probe<RecycleArea>>();
            break;
        case LevelKind::Fruit:
            level = start<Probe<FruitCutting>>();
            break;
        case LevelKind::Cleaning:
            level = start<Probe<CleanningView>>();
            break;
        }
        runFrames(1);
        return level;
    }
    static HookRecorder* hooksOf(LevelChrome* level) { return dynamic_cast<HookRecorder*>(level); }

    // A level class of the test's own, made as a level's scene factory makes
    // it, and run from the next frame.
    template <class L> L* buildOwn(LevelKind kind) {
        auto* level = new L(kind);
        EXPECT_TRUE(level->init());
        level->autorelease();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(level);
        engine->runWithScene(scene);
        return level;
    }
    // A point of the wide frame no panel button covers.
    static constexpr eng::Vec2 kFree{kWideW / 2, kWideH / 2};
    // One finger down and up at kFree; returns the frame it lifted in.
    std::uint64_t lift() { return tap(kFree); }

    // Presses a panel button as a finger does; returns the frame it fired in.
    std::uint64_t press(eng::Node* item) { return tap(centre(item)); }

    static std::string imageOf(eng::Node* shown) {
        auto* s = dynamic_cast<eng::Sprite*>(shown);
        return s ? s->imageName() : std::string{};
    }
    std::vector<std::uint64_t> framesOf(eng::AudioEvent::Kind kind, const std::string& file = {}) const {
        std::vector<std::uint64_t> out;
        for (const SoundEvent& e : soundsOf(kind))
            if (file.empty() || e.event.file == file) out.push_back(e.frame);
        return out;
    }
    std::size_t eventsAt(eng::AudioEvent::Kind kind, std::uint64_t frame,
                         const std::string& file = {}) const {
        std::size_t n = 0;
        for (std::uint64_t f : framesOf(kind, file)) n += f == frame ? 1 : 0;
        return n;
    }

    static void expectAt(const eng::Node* n, float designX, float designY) {
        ASSERT_NE(n, nullptr);
        const eng::Vec2 p = dp(designX, designY);
        EXPECT_FLOAT_EQ(n->x(), p.x);
        EXPECT_FLOAT_EQ(n->y(), p.y);
    }
    static void expectScale(const eng::Node* n, eng::Vec2 s) {
        ASSERT_NE(n, nullptr);
        EXPECT_FLOAT_EQ(n->scaleX(), s.x);
        EXPECT_FLOAT_EQ(n->scaleY(), s.y);
    }
    static bool scaled(const eng::Node* n, eng::Vec2 s) { return n->scaleX() == s.x && n->scaleY() == s.y; }

    static constexpr Art kChromeArt[] = {
        {"setting.png", 80, 80},
        {"black_bg.png", 1024, 768},
        {"setting_bg.png", 700, 500},
        {"close.png", 60, 60},
        {"home.png", 100, 100},
        {"soundon.png", 100, 100},
        {"soundof.png", 100, 100},
        {"next.png", 100, 100},
        {"share.png", 100, 100},
        {"menu.png", 100, 100},
        {"labelcomp_bg.png", 1024, 768},
        {"labelcomp_level.png", 400, 100},
        {"labelcomp_blank.png", 700, 450},
        {"labelcomp_star.png", 120, 120},
        {"labelcomp_home.png", 100, 100},
        {"labelcomp_menu.png", 100, 100},
        {"labelcomp_next.png", 100, 100},
        {"labelcomp_close.png", 100, 100},
    };
};

} // namespace chores::test
