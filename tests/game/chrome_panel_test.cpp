// The pause and settings panel of each level: how it is built, how it opens
// and closes (frame by frame), what each of its buttons does, the sound
// switch and the back key.
#include "engine/actions/DelayTime.h"
#include "engine/resources/SettingsStore.h"
#include "game/app/SettingsKeys.h"
#include "game/levels/market/MarketScene.h"
#include "tests/game/chrome_fixture.h"

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

const LevelKind kAllLevels[] = {LevelKind::Market, LevelKind::Recycle, LevelKind::Fruit, LevelKind::Cleaning};
std::string levelName(const ::testing::TestParamInfo<LevelKind>& i) {
    return kindName(i.param);
}

// Where a part of the panel hangs.
enum class Holder { Hud, Settings, Level };

class SettingsPanel : public ChromeHarness {
  protected:
    static eng::Node* holder(LevelChrome* level, Holder h) {
        if (h == Holder::Hud) return dynamic_cast<MarketStandIn*>(level)->hudLayer;
        if (h == Holder::Settings) return level->settingsLayer;
        return level;
    }
    // The six buttons' images and menus, in panel order.
    static std::vector<VekButtonImage*> buttonItems(LevelChrome* l) {
        return {l->panelCloseItem, l->panelHomeItem,  l->panelSoundItem,
                l->panelNextItem,  l->panelShareItem, l->panelLevelSelectItem};
    }
    // Opens the panel with a tap and lets it settle; returns the tap's frame.
    std::uint64_t openPanel(LevelChrome* level) {
        const std::uint64_t f = press(level->pauseItem);
        runFrames(40);
        return f;
    }
};

class PanelTest : public SettingsPanel, public ::testing::WithParamInterface<LevelKind> {};

// --- built hidden -------------------------------------------------------------------

struct BuildRow {
    LevelKind kind;
    Holder pauseHolder;
    eng::Vec2 pauseScale;
    Holder shadeHolder;
    int closeZ, soundZ;
    bool nextShown;
};
const BuildRow kBuildRows[] = {
    {LevelKind::Market, Holder::Hud, {kU, kU}, Holder::Level, 500, 500, true},
    {LevelKind::Recycle, Holder::Settings, {kU, kU}, Holder::Settings, 500, 500, true},
    {LevelKind::Fruit, Holder::Level, {kU, kU}, Holder::Settings, 500, 500, true},
    {LevelKind::Cleaning, Holder::Level, {kSx, kSx}, Holder::Level, 500000, 500000, false},
};

TEST_P(PanelTest, IsBuiltClosedWithTheLevelsHolders) {
    const BuildRow& row = kBuildRows[static_cast<int>(GetParam())];
    LevelChrome* level = startLevel(row.kind);
    ASSERT_NE(level, nullptr);

    eng::Node* panel = level->settingsLayer;
    ASSERT_NE(panel, nullptr);
    if (row.kind == LevelKind::Market) {
        EXPECT_EQ(panel, holder(level, Holder::Hud));
    } else {
        EXPECT_EQ(panel->parent(), level);
        EXPECT_EQ(panel->zOrder(), 5000);
    }
    // Recycling lowers its settings layer by 25 points and lifts itself by 24.
    if (row.kind == LevelKind::Recycle) {
        EXPECT_FLOAT_EQ(panel->y(), -25.f);
        EXPECT_FLOAT_EQ(level->y(), 24.f);
    }

    EXPECT_EQ(level->pauseMenu->parent(), holder(level, row.pauseHolder));
    expectAt(level->pauseMenu, 983, 577);
    expectScale(level->pauseItem, row.pauseScale);
    EXPECT_EQ(level->pauseMenu->zOrder(), 200);
    EXPECT_EQ(imageOf(level->pauseItem->normalImage()), "setting.png");

    eng::Node* shade =
        level->panelShadeMenu ? static_cast<eng::Node*>(level->panelShadeMenu) : level->panelShade;
    EXPECT_EQ(shade->parent(), holder(level, row.shadeHolder));
    EXPECT_EQ(level->panelBackground->parent(), panel);
    EXPECT_EQ(level->panelBackground->imageName(), "setting_bg.png");

    const std::vector<VekButton*> menus = {level->panelCloseMenu, level->panelHomeMenu,
                                           level->panelSoundMenu, level->panelNextMenu,
                                           level->panelShareMenu, level->panelLevelSelectMenu};
    const std::vector<std::string> images = {"close.png", "home.png",  "soundon.png",
                                             "next.png",  "share.png", "menu.png"};
    const std::vector<int> zs = {row.closeZ, 500, row.soundZ, 500, 500, 500};
    const std::vector<eng::Vec2> places = {{895, 580}, {367, 525}, {673, 525},
                                           {733, 280}, {287, 280}, {287, 280}};
    for (std::size_t i = 0; i < menus.size(); ++i) {
        SCOPED_TRACE(images[i]);
        EXPECT_EQ(menus[i]->parent(), panel);
        EXPECT_EQ(menus[i]->zOrder(), zs[i]);
        EXPECT_EQ(imageOf(buttonItems(level)[i]->normalImage()), images[i]);
    }
    // The level select button is made after the share button, so it lies over it.
    EXPECT_GT(level->panelLevelSelectMenu->arrivalOrder(), level->panelShareMenu->arrivalOrder());
    EXPECT_EQ(level->panelNextMenu->isVisible(), row.nextShown);
    EXPECT_EQ(level->panelNextMenu->isEnabled(), row.nextShown);

    if (row.kind == LevelKind::Fruit) {
        // Off screen at the working scale, the shade a button of its own.
        ASSERT_NE(level->panelShadeMenu, nullptr);
        EXPECT_EQ(level->panelShade, level->panelShadeMenu->children().front());
        expectAt(level->panelShadeMenu, 50000, 50000);
        expectScale(level->panelShade, {kSx, kSy});
        expectAt(level->panelBackground, 50000, 50000);
        expectScale(level->panelBackground, {kU, kU});
        for (std::size_t i = 0; i < menus.size(); ++i) {
            expectAt(menus[i], 50000, 50000);
            expectScale(buttonItems(level)[i], {kU, kU});
        }
    } else {
        EXPECT_EQ(level->panelShadeMenu, nullptr);
        EXPECT_EQ(level->panelShade->zOrder(), 500);
        expectAt(level->panelShade, 512, 384);
        expectScale(level->panelShade, {0, 0});
        expectAt(level->panelBackground, 512, 384);
        expectScale(level->panelBackground, {0, 0});
        for (std::size_t i = 0; i < menus.size(); ++i) {
            expectAt(menus[i], places[i].x, places[i].y);
            expectScale(buttonItems(level)[i], {0, 0});
        }
    }
}

// --- opening and closing, the three animated levels ----------------------------------------

struct AnimatedRow {
    LevelKind kind;
    eng::Vec2 backgroundOpen;
    eng::Vec2 levelSelectOpen;
    bool pauseShownOpen, pauseEnabledOpen;
    int shadeOutFrames;
};
const AnimatedRow kAnimatedRows[] = {
    {LevelKind::Market, {kU, kU}, {287, 280}, false, true, 36},
    {LevelKind::Recycle, {kSx, kSy}, {287, 280}, false, false, 30},
    {LevelKind::Cleaning, {kSx, kSy}, {517, 280}, true, false, 36},
};
class AnimatedPanelTest : public PanelTest {
  protected:
    const AnimatedRow& row() const {
        for (const AnimatedRow& r : kAnimatedRows)
            if (r.kind == GetParam()) return r;
        return kAnimatedRows[0];
    }
};

// Shade and background grow in 0.3 s (18 frames), the buttons in 0.6 s (36).
TEST_P(AnimatedPanelTest, OpensFrameByFrame) {
    const AnimatedRow& r = row();
    LevelChrome* level = startLevel(r.kind);
    const std::uint64_t f = press(level->pauseItem);

    EXPECT_EQ(eventsAt(Kind::EffectPlay, f, "button.m4a"), 1u);
    EXPECT_GT(level->pauseItem->numberOfRunningActions(), 0u); // jelly
    EXPECT_EQ(level->pauseMenu->isVisible(), r.pauseShownOpen);
    EXPECT_EQ(level->pauseMenu->isEnabled(), r.pauseEnabledOpen);
    EXPECT_FALSE(level->isTouchEnabled());
    for (VekButton* m : {level->panelHomeMenu, level->panelNextMenu, level->panelShareMenu,
                         level->panelSoundMenu, level->panelLevelSelectMenu})
        EXPECT_TRUE(m->isTouchEnabled());
    // The level hides its own hints and switches its own menus off (the
    // supermarket's book button, the cleaning tools; the others have none).
    const HookRecorder* hooks = hooksOf(level);
    EXPECT_EQ(hooks->frames("hideLevelHints"), std::vector<std::uint64_t>{f});
    EXPECT_EQ(hooks->frames("levelMenusOff"), std::vector<std::uint64_t>{f});
    expectAt(level->panelHomeMenu, 367, 525);
    expectAt(level->panelShareMenu, 287, 280);
    expectAt(level->panelSoundMenu, 673, 525);
    expectAt(level->panelLevelSelectMenu, r.levelSelectOpen.x, r.levelSelectOpen.y);
    expectAt(level->panelCloseMenu, 895, 580);
    if (r.kind == LevelKind::Cleaning) {
        EXPECT_FALSE(level->panelNextMenu->isVisible());
        EXPECT_EQ(level->panelOpen, 1);
    } else {
        expectAt(level->panelNextMenu, 733, 280);
    }

    runTo(f + 17);
    EXPECT_FALSE(scaled(level->panelShade, {kSx, kSy}));
    EXPECT_FALSE(scaled(level->panelBackground, r.backgroundOpen));
    runTo(f + 18);
    expectScale(level->panelShade, {kSx, kSy});
    expectScale(level->panelBackground, r.backgroundOpen);
    runTo(f + 35);
    for (VekButtonImage* item : buttonItems(level)) EXPECT_FALSE(scaled(item, {kU, kU}));
    runTo(f + 36);
    for (VekButtonImage* item : buttonItems(level)) expectScale(item, {kU, kU});
}

// Shade out in 0.6 s (recycling 0.5 s), background 0.5 s, buttons 0.3 s.
TEST_P(AnimatedPanelTest, ClosesFrameByFrameAndGivesTouchBack) {
    const AnimatedRow& r = row();
    LevelChrome* level = startLevel(r.kind);
    openPanel(level);
    const std::uint64_t g = press(level->panelCloseItem);

    EXPECT_EQ(eventsAt(Kind::EffectPlay, g, "button.m4a"), 1u);
    for (VekButton* m : {level->panelHomeMenu, level->panelShareMenu, level->panelSoundMenu,
                         level->panelLevelSelectMenu, level->panelCloseMenu})
        expectAt(m, 30000, 30000);
    if (r.kind == LevelKind::Cleaning) {
        EXPECT_EQ(level->panelOpen, 0);
        expectAt(level->panelNextMenu, 733, 280); // never placed, never moved
    } else {
        expectAt(level->panelNextMenu, 30000, 30000);
    }
    EXPECT_TRUE(level->pauseMenu->isVisible());
    for (VekButton* m : {level->panelHomeMenu, level->panelNextMenu, level->panelShareMenu,
                         level->panelSoundMenu, level->panelLevelSelectMenu})
        EXPECT_FALSE(m->isTouchEnabled());
    EXPECT_TRUE(level->panelCloseMenu->isTouchEnabled()); // keeps its state

    // Frame by frame from the close: each part reaches 0 exactly on time,
    // and touch comes back as the row says.
    const HookRecorder* hooks = hooksOf(level);
    if (r.kind == LevelKind::Cleaning) {
        EXPECT_EQ(hooks->frames("levelMenusOn"), std::vector<std::uint64_t>{g});
    }
    struct Out {
        std::vector<VekButtonImage*> items;
        eng::Node* node;
        int frames;
    };
    const Out outs[] = {{buttonItems(level), nullptr, 18},
                        {{}, level->panelBackground, 30},
                        {{}, level->panelShade, r.shadeOutFrames}};
    for (int k = 0; k <= 36; ++k) {
        runTo(g + static_cast<std::uint64_t>(k));
        SCOPED_TRACE(k);
        for (const Out& o : outs) {
            std::vector<eng::Node*> nodes(o.items.begin(), o.items.end());
            if (o.node) nodes.push_back(o.node);
            for (eng::Node* n : nodes) EXPECT_EQ(n->scaleX() == 0.f, k >= o.frames);
        }
        switch (r.kind) {
        case LevelKind::Market: // touchON 0.4 s after the close
            EXPECT_TRUE(level->isTouchEnabled());
            EXPECT_EQ(hooks->count("touchON"), k >= 24 ? 1u : 0u);
            break;
        case LevelKind::Recycle:
            EXPECT_TRUE(level->isTouchEnabled());
            EXPECT_TRUE(level->pauseMenu->isEnabled());
            break;
        default: // cleaning: the layer and the pause button 0.3 s after
            EXPECT_EQ(level->isTouchEnabled(), k >= 18);
            EXPECT_EQ(level->pauseMenu->isEnabled(), k >= 18);
            break;
        }
    }
    if (r.kind == LevelKind::Market) {
        EXPECT_EQ(hooks->frames("touchON"), std::vector<std::uint64_t>{g + 24});
    }

    // And it opens again.
    runFrames(10);
    press(level->pauseItem);
    expectAt(level->panelHomeMenu, 367, 525);
    EXPECT_FALSE(level->isTouchEnabled());
}

// The cleaning level's latch: a second open or a second close does nothing.
TEST_F(SettingsPanel, CleaningOpensAndClosesOnlyOnce) {
    LevelChrome* level = startLevel(LevelKind::Cleaning);
    level->menu_setting(nullptr);
    level->menu_setting(nullptr);
    runFrames(1);
    EXPECT_EQ(effectCount("button.m4a"), 1u);
    EXPECT_EQ(hooksOf(level)->count("hideLevelHints"), 1u);
    level->menu_setting_close(nullptr);
    level->menu_setting_close(nullptr);
    runFrames(1);
    EXPECT_EQ(effectCount("button.m4a"), 2u);
    EXPECT_EQ(hooksOf(level)->count("levelMenusOn"), 1u);
    // The pause button stays shown but dead while open.
    EXPECT_EQ(level->panelOpen, 0);
}

// --- the fruit-cutting level: instant, and the engine stops ------------------------------------

TEST_F(SettingsPanel, FruitCuttingPausesTheEngineWhileOpen) {
    LevelChrome* level = startLevel(LevelKind::Fruit);
    // A one-second timer of the level (frames 2..61), set before frame 2.
    std::uint64_t fired = 0;
    level->scheduleOnce([&](float) { fired = frameCount(); }, "probe", 1.f);
    runFrames(28);
    const std::uint64_t f = press(level->pauseItem);
    ASSERT_EQ(f, 31u); // the pause comes before frame 31's timers
    EXPECT_EQ(level->touchLocked, 1000);
    EXPECT_TRUE(engine->isPaused());
    EXPECT_EQ(effectCount("button.m4a"), 0u);
    expectAt(level->panelShadeMenu, 512, 384);
    expectAt(level->panelBackground, 512, 384);
    expectAt(level->panelCloseMenu, 895, 580);
    expectAt(level->panelHomeMenu, 367, 525);
    expectAt(level->panelSoundMenu, 673, 525);
    expectAt(level->panelNextMenu, 733, 280);
    expectAt(level->panelShareMenu, 287, 280);
    expectAt(level->panelLevelSelectMenu, 287, 280);
    for (VekButtonImage* item : buttonItems(level)) expectScale(item, {kU, kU});
    EXPECT_TRUE(level->pauseMenu->isVisible());
    EXPECT_TRUE(level->isTouchEnabled());

    runFrames(120);
    EXPECT_EQ(fired, 0u);
    const std::uint64_t g = press(level->panelCloseItem);
    EXPECT_EQ(level->touchLocked, 0);
    EXPECT_FALSE(engine->isPaused());
    for (eng::Node* n : std::vector<eng::Node*>{
             level->panelShadeMenu, level->panelBackground, level->panelCloseMenu, level->panelHomeMenu,
             level->panelSoundMenu, level->panelNextMenu, level->panelShareMenu, level->panelLevelSelectMenu})
        expectAt(n, 50000, 50000);
    EXPECT_EQ(effectCount("button.m4a"), 0u);
    // 29 of its 60 frames ran before the pause (2..30); the close comes
    // before frame g's timers, so the 31st frame from it, g itself counted,
    // ends the second.
    runTo(g + 29);
    EXPECT_EQ(fired, 0u);
    runTo(g + 30);
    EXPECT_EQ(fired, g + 30);
}

// --- each panel button's row ---------------------------------------------------------------

enum class Button { Home, LevelSelect, Next, Share };
struct ButtonRow {
    LevelKind kind;
    Button button;
    bool touchOn;        // the level's touchON first
    int clicks;          // "button.m4a"
    bool jelly;          // on the pressed image
    int ads;             // at the press
    bool stopsEffects;   // all effects at the press
    bool unschedulesAll; // the level's timers
    bool stopsLayerActions;
    const char* goesTo; // screen that follows; null: stays
    int after;          // frames from the press to that screen
};
const ButtonRow kButtonRows[] = {
    {LevelKind::Market, Button::Home, true, 1, true, 0, false, false, false, "HelloWorld", 1},
    {LevelKind::Market, Button::LevelSelect, true, 1, true, 0, false, false, false, "LevelScreen", 1},
    {LevelKind::Market, Button::Next, true, 1, true, 1, false, false, false, "RecycleArea", 1},
    {LevelKind::Market, Button::Share, false, 1, true, 0, false, false, false, nullptr, 0},
    {LevelKind::Recycle, Button::Home, false, 1, true, 0, false, false, false, "HelloWorld", 1},
    {LevelKind::Recycle, Button::LevelSelect, false, 1, true, 0, false, false, false, "LevelScreen", 1},
    {LevelKind::Recycle, Button::Next, false, 1, true, 1, false, false, true, "FruitCutting", 61},
    {LevelKind::Recycle, Button::Share, false, 0, false, 0, false, false, false, nullptr, 0},
    {LevelKind::Fruit, Button::Home, false, 1, true, 0, false, true, false, "HelloWorld", 1},
    {LevelKind::Fruit, Button::LevelSelect, false, 1, true, 0, false, false, false, "LevelScreen", 1},
    {LevelKind::Fruit, Button::Next, false, 1, true, 1, true, true, false, "CleanningView", 1},
    {LevelKind::Fruit, Button::Share, false, 0, false, 0, false, false, false, nullptr, 0},
    {LevelKind::Cleaning, Button::Home, false, 1, false, 0, false, false, false, "HelloWorld", 1},
    {LevelKind::Cleaning, Button::LevelSelect, false, 1, false, 0, false, false, false, "LevelScreen", 1},
    {LevelKind::Cleaning, Button::Next, false, 0, false, 0, false, false, false, nullptr, 0},
    {LevelKind::Cleaning, Button::Share, false, 0, false, 0, false, false, false, nullptr, 0},
};

void PrintTo(const ButtonRow& r, std::ostream* os) {
    static const char* names[] = {"Home", "LevelSelect", "Next", "Share"};
    *os << kindName(r.kind) << " " << names[static_cast<int>(r.button)];
}

class PanelButtonTest : public ChromeHarness, public ::testing::WithParamInterface<ButtonRow> {};

TEST_P(PanelButtonTest, DoesWhatItsRowSays) {
    const ButtonRow& r = GetParam();
    LevelChrome* level = startLevel(r.kind);
    const bool instant = r.kind == LevelKind::Fruit;
    press(level->pauseItem);
    if (!instant) runFrames(40);
    // Things the press may undo: a level timer and an action on the level layer.
    level->scheduleOnce(&LevelChrome::menu_restart, 100.f);
    level->runAction(eng::DelayTime::create(100.0));
    const std::size_t clicksBefore = effectCount("button.m4a");
    const std::size_t adsBefore = hostCalls("displayInterstitial");
    const std::size_t scenesBefore = scenes.size();
    HookRecorder* hooks = hooksOf(level);

    VekButtonImage* item = nullptr;
    switch (r.button) {
    case Button::Home:
        item = level->panelHomeItem;
        break;
    case Button::LevelSelect:
        item = level->panelLevelSelectItem;
        break;
    case Button::Next:
        item = level->panelNextItem;
        break;
    case Button::Share:
        item = level->panelShareItem;
        break;
    }
    std::uint64_t f = 0;
    if (r.button == Button::Share && r.kind != LevelKind::Cleaning) {
        // Under the level select button: only its callback reaches it.
        runFrames(1);
        level->menu_setting_share(item);
        f = frameCount();
    } else if (r.button == Button::Next && r.kind == LevelKind::Cleaning) {
        f = tap(dp(733, 280)); // where it would be
    } else {
        f = press(item);
    }

    EXPECT_EQ(hooks->count("touchON"), r.touchOn ? 1u : 0u);
    EXPECT_EQ(effectCount("button.m4a") - clicksBefore, static_cast<std::size_t>(r.clicks));
    EXPECT_EQ(item->numberOfRunningActions() > 0, r.jelly);
    EXPECT_EQ(hostCalls("displayInterstitial") - adsBefore, static_cast<std::size_t>(r.ads));
    EXPECT_EQ(eventsAt(Kind::EffectsStopAll, f), r.stopsEffects ? 1u : 0u);
    EXPECT_EQ(level->isScheduled(&LevelChrome::menu_restart), !r.unschedulesAll);
    EXPECT_EQ(level->numberOfRunningActions() > 0, !r.stopsLayerActions);
    if (instant && r.goesTo) {
        EXPECT_FALSE(engine->isPaused());
        EXPECT_FALSE(engine->settings().getBool(kAppPaused, true));
    }

    if (!r.goesTo) {
        runFrames(70);
        EXPECT_EQ(scenes.size(), scenesBefore);
        return;
    }
    runTo(f + r.after - 1);
    EXPECT_EQ(scenes.size(), scenesBefore);
    runTo(f + r.after);
    ASSERT_EQ(scenes.size(), scenesBefore + 1);
    EXPECT_EQ(scenes.back().screen, r.goesTo);
    EXPECT_EQ(scenes.back().frame, f + r.after);
}

std::string buttonRowName(const ::testing::TestParamInfo<ButtonRow>& i) {
    static const char* names[] = {"Home", "LevelSelect", "Next", "Share"};
    return std::string(kindName(i.param.kind)) + names[static_cast<int>(i.param.button)];
}

// Share and level select share a point; only the cleaning level moves level
// select aside while open, and its share does nothing.
TEST_P(PanelTest, TheSharedPointBelongsToLevelSelect) {
    LevelChrome* level = startLevel(GetParam());
    press(level->pauseItem);
    if (GetParam() != LevelKind::Fruit) runFrames(40);
    const std::size_t before = scenes.size();
    const std::uint64_t f = tap(centre(level->panelShareItem));
    runFrames(1);
    if (GetParam() == LevelKind::Cleaning) {
        EXPECT_EQ(scenes.size(), before);
        EXPECT_EQ(eventsAt(Kind::EffectPlay, f), 0u);
    } else {
        ASSERT_EQ(scenes.size(), before + 1);
        EXPECT_EQ(scenes.back().screen, "LevelScreen");
    }
}

// --- the sound switch ----------------------------------------------------------------------

TEST_P(PanelTest, SoundStateAtCreationFollowsMusic) {
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        music = on;
        sounds.clear();
        LevelChrome* level = startLevel(GetParam());
        const std::string image = on ? "soundon.png" : "soundof.png";
        EXPECT_EQ(imageOf(level->panelSoundItem->normalImage()), image);
        EXPECT_EQ(imageOf(level->panelSoundItem->selectedImage()), image);
        ASSERT_FALSE(soundsOf(Kind::EffectsVolume).empty());
        EXPECT_FLOAT_EQ(soundsOf(Kind::EffectsVolume).back().event.value, on ? 5.f : 0.f);
        EXPECT_EQ(soundsOf(on ? Kind::MusicResume : Kind::MusicPause).size(), 1u);
        EXPECT_EQ(soundsOf(on ? Kind::MusicPause : Kind::MusicResume).size(), 0u);
    }
}

TEST_P(PanelTest, SoundSwitchesOffAndOn) {
    const LevelKind kind = GetParam();
    LevelChrome* level = startLevel(kind);
    press(level->pauseItem);
    if (kind == LevelKind::Cleaning) {
        // Still growing in: the cleaning switch waits for its image to settle.
        const std::uint64_t early = press(level->panelSoundItem);
        EXPECT_EQ(eventsAt(Kind::EffectPlay, early), 0u);
        EXPECT_EQ(music, 1);
    }
    runFrames(40);

    const std::uint64_t off = press(level->panelSoundItem);
    EXPECT_EQ(music, 0);
    EXPECT_EQ(eventsAt(Kind::EffectPlay, off, "button.m4a"), 1u);
    EXPECT_EQ(imageOf(level->panelSoundItem->normalImage()), "soundof.png");
    EXPECT_EQ(imageOf(level->panelSoundItem->selectedImage()), "soundof.png");
    EXPECT_EQ(eventsAt(Kind::MusicPause, off), 1u);
    ASSERT_EQ(eventsAt(Kind::EffectsVolume, off), 1u);
    EXPECT_FLOAT_EQ(soundsOf(Kind::EffectsVolume).back().event.value, 0.f);
    EXPECT_EQ(level->panelSoundItem->numberOfRunningActions() > 0, kind != LevelKind::Cleaning);

    const std::uint64_t on = press(level->panelSoundItem);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(imageOf(level->panelSoundItem->normalImage()), "soundon.png");
    EXPECT_EQ(imageOf(level->panelSoundItem->selectedImage()), "soundon.png");
    EXPECT_EQ(eventsAt(Kind::MusicResume, on), 1u);
    ASSERT_EQ(eventsAt(Kind::MusicVolume, on), 1u);
    EXPECT_FLOAT_EQ(soundsOf(Kind::MusicVolume).back().event.value, 5.f);
    ASSERT_EQ(eventsAt(Kind::EffectsVolume, on), 1u);
    EXPECT_FLOAT_EQ(soundsOf(Kind::EffectsVolume).back().event.value, 1.f);
}

// --- the supermarket itself ------------------------------------------------------------------

// The real level, not the stand-in: while its panel is open the hand hint
// is put away and the book button takes no touches, as a child shopping
// sees. Hints that bob put themselves back at once, so the hand is looked at
// once the list has been read, when it rests off screen without a bob.
class MarketPanelTest : public ChromeHarness {};

TEST_F(MarketPanelTest, HidesItsHandAndSwitchesItsBookButtonOffWhileOpen) {
    start<MarketScene>();
    runTo(360); // input opens 6 s after the first frame
    eng::Sprite* board = sprite("menucard.png");
    ASSERT_NE(board, nullptr);
    const eng::Vec2 onBoard = centre(board);
    tap(onBoard.x, onBoard.y + 24.f); // the board reads a touch 24 points lower
    runFrames(40);
    ASSERT_NE(item("btn_close.png"), nullptr);
    tap(centre(item("btn_close.png")));
    runFrames(70);

    eng::Sprite* hand = sprite("HAND.png");
    auto* bookMenu = dynamic_cast<eng::Layer*>(item("btn_book.png")->parent());
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(bookMenu, nullptr);
    ASSERT_TRUE(bookMenu->isTouchEnabled()); // shopping: the level's touches are on
    const eng::Vec2 handBefore = hand->position();
    ASSERT_NE(handBefore, dp(50000, 50000));

    tap(centre(item("setting.png")));
    runFrames(40);
    EXPECT_EQ(hand->position(), dp(50000, 50000));
    EXPECT_FALSE(bookMenu->isTouchEnabled());
    tap(centre(item("close.png")));
    runFrames(30);
    EXPECT_TRUE(bookMenu->isTouchEnabled()); // the level's touchON 0.4 s after the close
}

// --- the back key ----------------------------------------------------------------------------

TEST_P(PanelTest, BackKeyGoesToLevelSelectWithThePanelOpenOrClosed) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        LevelChrome* level = startLevel(GetParam());
        if (open) press(level->pauseItem);
        const std::size_t before = scenes.size();
        backKey();
        runFrames(1);
        const std::uint64_t key = frameCount();
        EXPECT_EQ(eventsAt(Kind::EffectsStopAll, key), 1u);
        // Fruit cutting with its panel open: the engine runs again at once.
        EXPECT_FALSE(engine->isPaused());
        const bool resumed = GetParam() == LevelKind::Fruit && open;
        EXPECT_EQ(engine->settings().getBool(kAppPaused, true), !resumed);
        runFrames(1);
        ASSERT_EQ(scenes.size(), before + 1);
        EXPECT_EQ(scenes.back().screen, "LevelScreen");
        EXPECT_EQ(scenes.back().frame, key + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Level, PanelTest, ::testing::ValuesIn(kAllLevels), levelName);
INSTANTIATE_TEST_SUITE_P(Level, AnimatedPanelTest,
                         ::testing::Values(LevelKind::Market, LevelKind::Recycle, LevelKind::Cleaning),
                         levelName);
INSTANTIATE_TEST_SUITE_P(Row, PanelButtonTest, ::testing::ValuesIn(kButtonRows), buttonRowName);

} // namespace
} // namespace chores::test
