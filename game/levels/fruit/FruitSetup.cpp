// Building the fruit-cutting level: the stage under the settings panel, then
// the countdown labels over it, the trail's colour source and the three
// schedules.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/levels/fruit/FruitCutting.h"
#include "game/levels/fruit/FruitTables.h"

namespace chores {

using namespace fruit;

namespace {

eng::Sprite* waiting(const char* image, eng::Vec2 at) {
    eng::Sprite* s = eng::Sprite::create(image);
    s->setPosition(designPoint(at));
    s->setScale(designScale());
    return s;
}

eng::Label* countdownLabel(const char* text, eng::Vec2 at) {
    eng::Label* l = eng::Label::create(text, kFont, kFontSize);
    l->setPosition(designPoint(at));
    l->setScale(designScale());
    l->setColor(kWhite);
    return l;
}

} // namespace

// The chrome has registered the layer for single touches (priority 1,
// claimed and swallowed) with the back key, before this step.
void FruitCutting::buildLevel() {
    fruitsCut = 0;
    touchLocked = 0;
    // Whatever the last screen left playing stops here.
    eng::Engine& e = eng::Engine::get();
    e.audio().stopAllEffects();

    throwCount = 0;
    cuttable.fill(1);
    cuttable[0] = 0; // 1-based
    bombLive = 1;
    throwX = 0;
    timeLeft = kSeconds;
    tasksDone = 0;
    swooshPlaying = 0;

    const eng::Size win = e.winSize();
    backGround = eng::Sprite::create("Fruitcut_BackGround.png");
    backGround->setPosition(win.width / 2, win.height / 2);
    backGround->setScaleX(designScaleX());
    backGround->setScaleY(designScaleY());
    addChild(backGround, 0);

    for (const FruitRow& f : kFruits) {
        this->*f.field = waiting(f.whole, kFruitsWaitAt);
        addChild(this->*f.field, 0);
    }
    bomb = waiting("Bomb.png", kBombWaitsAt);
    addChild(bomb, 0);
    bombBlast = waiting("bomb_anim_1.png", kBlastWaitsAt);
    addChild(bombBlast, 0);
}

// After the pause button, the panel and the sound state.
void FruitCutting::startLevel() {
    timeLabel = countdownLabel("Time:", kTimeLabelAt);
    addChild(timeLabel, kLabelZ);
    timeValueLabel = countdownLabel("100", kTimeValueAt);
    addChild(timeValueLabel, kLabelZ);

    streakPoints = 0;
    // The trail colours come from the platform's generator, seeded from the
    // clock: a host that fixes the clock replays the same colours.
    eng::Engine& e = eng::Engine::get();
    e.platformRandom().seed(static_cast<std::uint32_t>(e.clock().nowSeconds()));

    // In this order, so that when a fruit and the bomb fall due in one frame
    // the fruit goes first and the bomb takes its path.
    schedule(&FruitCutting::StartJump, kFruitEvery);
    schedule(&FruitCutting::BombJump, kBombEvery);
    schedule(&FruitCutting::updatetime, kTickEvery);
}

void FruitCutting::describeState(StateWriter& w) const {
    LevelChrome::describeState(w);
    using F = FruitCutting;
    static constexpr IntField<F> kFields[] = {
        {"throwCount", &F::throwCount},     {"throwX", &F::throwX},
        {"bombLive", &F::bombLive},         {"timeLeft", &F::timeLeft},
        {"streakPoints", &F::streakPoints}, {"swooshPlaying", &F::swooshPlaying},
        {"fruitsCut", &F::fruitsCut},
    };
    writeFields(w, *this, kFields);
    w.field("cuttable", cuttable);
}

eng::Sprite* FruitCutting::fruit(int k) const {
    if (k < 1 || k > kFruitCount) return nullptr;
    return this->*kFruits[static_cast<std::size_t>(k - 1)].field;
}

} // namespace chores
