// Level completion of every level: the rule, the celebration, the star
// rating and the level-complete panel's buttons.
#include "engine/actions/ScaleTo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/app/ScreenRegistry.h"
#include "game/bridge/demoClass.h"
#include "game/chrome/ChromeTables.h"
#include "game/chrome/LevelChrome.h"
#include "game/kit/VekActionEffects.h"
#include "game/kit/VekButton.h"
#include "game/kit/VekButtonImage.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/SoundFile.h"

namespace chores {

namespace {

using chrome::CompletionRow;
using chrome::Scale;

constexpr int kCompleted = 1000; // tasksDone once complete; never reached by counting
constexpr float kCompleteLater = 1.f;
constexpr int kCompleteLayerZ = 5000;
// Background, banner, parts and buttons stack as 1000, 1500, 2000 and 3000 when the level itself
// holds the panel. When the panel has its own layer, that layer sits at 5000, so title, stars and
// buttons still cover the background and banner, which stay on the level.
constexpr int kBackgroundZ = 1000;
constexpr int kPanelPartZ = 2000;
constexpr int kButtonZ = 3000;
constexpr int kBannerZ = 1500;
constexpr float kBannerSeconds = 10.f;
constexpr float kStarEvery = 1.f;
constexpr float kStarCueLater = 0.1f;
constexpr float kStarGrow = 0.5f;
constexpr float kQuickStarGrow = 0.1f; // the last of two stars
constexpr float kStarTilt = 10.f;      // degrees, star2
constexpr int kThreeStarFrames = 6000; // at most this many frames: three stars
constexpr int kOneStarFruits = 10;     // at most: one star
constexpr int kTwoStarFruits = 30;     // at most: two stars

// The image comes back without a parent, so the caller must add it. The position is in design
// coordinates and is converted here, while the scale must be ready to use.
eng::Sprite* part(const char* image, eng::Vec2 at, eng::Vec2 scale) {
    eng::Sprite* s = eng::Sprite::create(image);
    s->setPosition(designPoint(at));
    s->setScale(scale.x, scale.y);
    return s;
}

// Unlike part(), this attaches the node itself, straight to the level, at one uniform scale.
eng::ParticleSystem* effect(eng::Node* level, const char* file, eng::Vec2 at, int z) {
    eng::ParticleSystem* p = eng::ParticleSystem::create(file);
    p->setPosition(designPoint(at));
    p->setScale(designScale());
    level->addChild(p, z);
    return p;
}

} // namespace

// The count is read before levelUpdate runs, so a task counted inside levelUpdate is compared on
// the next frame. With a target of 5, going from 4 to 5 there still compares 4 now, and completion
// starts one frame later. A target of 0 or less switches this rule off.
void LevelChrome::update(float dt) {
    const int done = tasksDone;
    ++frameTicks;
    levelUpdate(dt);
    const int target = row().completion.target;
    // At or past the target: two counts in one frame (two lifts, or an item
    // counted again while it shrinks) must not step over it and leave the
    // level with no way to end.
    if (target <= 0 || done < target) return;
    tasksDone = kCompleted;
    // Without this the next frame would read 1000, pass the target test again and schedule a
    // second completion. It also stops frameTicks from rising here.
    unscheduleUpdate();
    scheduleOnce(&LevelChrome::levelComplete, kCompleteLater);
}

// Runs the row's first steps, starts the sound and particles, builds the panel with its stars
// hidden, then leaves starCount to reveal them over the following seconds.
void LevelChrome::levelComplete() {
    using chrome::FirstStep;
    const CompletionRow& c = row().completion;
    eng::Engine& e = eng::Engine::get();
    eng::Node* panel = this;
    if (!c.panelOnLevelLayer) {
        completeLayer = eng::Layer::create();
        addChild(completeLayer, kCompleteLayerZ);
        panel = completeLayer;
    }
    // The steps run in the row's order, and End closes a list shorter than the array, so entries
    // after it are ignored.
    for (const FirstStep s : c.firstSteps) {
        if (s == FirstStep::End) break;
        switch (s) {
        case FirstStep::End:
            break;
        case FirstStep::HidePause:
            if (pauseMenu) pauseMenu->setVisible(false);
            break;
        case FirstStep::DisablePause:
            if (pauseMenu) pauseMenu->setEnabled(false);
            break;
        case FirstStep::LayerTouchOff:
            levelTouchOff();
            break;
        case FirstStep::LevelMenusOff:
            setLevelMenusTouch(false);
            break;
        case FirstStep::StopLevelSounds:
            stopLevelSounds();
            break;
        case FirstStep::Advert:
            demoClass::ShowFullScreenAd();
            break;
        }
    }
    e.audio().playEffect("firecraker.mp3");
    levelComplete_Partical();

    // The row's offset moves the background and the blank together: an offsetY of 20 puts both at
    // y 404. Title, stars and buttons have their own points in the row and do not follow it.
    const eng::Vec2 centre{512.f, 384.f + c.offsetY};
    const eng::Vec2 u = chrome::scaleOf(Scale::Uniform);
    completeBackground = part("labelcomp_bg.png", centre, chrome::scaleOf(Scale::XY));
    addChild(completeBackground, kBackgroundZ);
    completeTitle = part("labelcomp_level.png", c.titleAt, chrome::scaleOf(c.titleScale));
    panel->addChild(completeTitle, kPanelPartZ);
    completeBlank = part("labelcomp_blank.png", centre, u);
    panel->addChild(completeBlank, kPanelPartZ);
    // Pointers to the members, so the loop can store each new sprite in star1, star2 and star3 as
    // well as place it.
    eng::Sprite** stars[] = {&star1, &star2, &star3};
    for (std::size_t i = 0; i < 3; ++i) {
        eng::Sprite* s = part("labelcomp_star.png", c.starsAt[i], chrome::scaleOf(c.starScale));
        s->setVisible(false);
        panel->addChild(s, kPanelPartZ);
        *stars[i] = s;
    }
    star2->setRotation(kStarTilt);
    star3->setFlipX(true);

    // The first two fields are references to the level's own pointers. Although the table is
    // const, assigning through them fills members such as homeItem and homeMenu, which the
    // callbacks and later steps use.
    struct Button {
        VekButtonImage*& item;
        VekButton*& menu;
        const char* image;
        void (LevelChrome::*callback)(eng::MenuItem*);
        eng::Vec2 at;
    };
    const Button buttons[] = {
        {homeItem, homeMenu, "labelcomp_home.png", &LevelChrome::menu_LC_home, c.homeAt},
        {levelSelectItem, levelSelectMenu, "labelcomp_menu.png", &LevelChrome::menu_LC_Menu, c.levelSelectAt},
        {nextItem, nextMenu, "labelcomp_next.png", &LevelChrome::menu_LC_Next, c.nextAt},
        {restartItem, restartMenu, "labelcomp_close.png", &LevelChrome::menu_LC_restart, c.restartAt},
    };
    for (const Button& b : buttons) {
        b.item = VekButtonImage::imageAdd(b.image, b.image, this, b.callback);
        const eng::Vec2 at = designPoint(b.at);
        b.menu = VekButton::btnAdd(b.item, panel, at.x, at.y);
        b.item->applyScale(u.x);
        b.menu->applyReorder(b.menu, kButtonZ);
    }
    // The button is built even without a next level, so nextItem can be used here without a null
    // check; it is then hidden and disabled.
    if (!c.hasNext) {
        nextItem->setVisible(false);
        nextItem->setEnabled(false);
    }
    schedule(&LevelChrome::starCount, kStarEvery);
}

void LevelChrome::levelComplete_Partical() {
    const int z = row().completion.particleZ;
    bannerStars = effect(this, "Complete_banner_Star.plist", {512, 384}, kBannerZ);
    bannerStars->setDuration(kBannerSeconds);
    blueStars = effect(this, "Complete_Blue_star.plist", {922, 138}, z);
    blueStarParticles = effect(this, "Complete_Star_Blue_Particle.plist", {122, 662}, z);
    pinkStarParticles = effect(this, "Complete_Star_Pink_Particle.plist", {917, 662}, z);
    runningStars = effect(this, "complete_star_running_particle.plist", {512, 512}, z);
}

// --- the star reveal, one step a second --------------------------------------------

void LevelChrome::starCount() {
    if (!star1) return; // no panel to reveal on
    if (row().completion.starRule == chrome::StarRule::FruitsCut)
        starCountFruit();
    else
        starCountTimed();
}

// The star already has the row's starScale from when it was made, so the action runs from that
// size to revealScale. The star must exist; starCount checks star1, and levelComplete makes all
// three together.
void LevelChrome::revealStar(eng::Sprite* star, float seconds) {
    const eng::Vec2 s = chrome::scaleOf(row().completion.revealScale);
    star->setVisible(true);
    star->runAction(eng::ScaleTo::create(seconds, s.x, s.y));
}

// Three stars within 6000 frames, else two, the second quicker.
//   n    T > 6000             T <= 6000
//   1    star1 0.5 s          star1 0.5 s
//   2    star2 0.1 s, stop    star2 0.5 s
//   3    -                    star3 0.5 s, stop
void LevelChrome::starCountTimed() {
    // Steps count from 1 here, while starCountFruit counts from 0.
    const int n = ++starStep;
    const int t = starCounter();
    // Each step up to the stop reveals a star, so the cue can be scheduled before choosing which
    // one.
    scheduleOnce(&SoundFile::star, kStarCueLater);
    // Exactly 6000 still earns three stars; 6001 ends after the second.
    if (t > kThreeStarFrames || n == 1) {
        if (n == 1) {
            revealStar(star1, kStarGrow);
        } else if (n == 2) {
            revealStar(star2, kQuickStarGrow);
            // Left scheduled, later steps would go on playing the cue with no star to show.
            unschedule(&LevelChrome::starCount);
        }
        return;
    }
    if (n == 2) {
        revealStar(star2, kStarGrow);
    } else if (n == 3) {
        revealStar(star3, kStarGrow);
        unschedule(&LevelChrome::starCount);
    }
}

// One star up to 10 fruits, two up to 30, three from 31; the cue only with
// a star.
void LevelChrome::starCountFruit() {
    // The old value of starStep is the index of the star to show. With 25 fruits, earned is 2:
    // step 0 grows star1 in 0.5 s, step 1 grows star2 in 0.1 s and stops the schedule.
    const int k = starStep++;
    const int f = starCounter();
    const int earned = f <= kOneStarFruits ? 1 : f <= kTwoStarFruits ? 2 : 3;
    // Keeps the index below inside the three stars.
    if (k >= earned) return;
    eng::Sprite* stars[] = {star1, star2, star3};
    const bool last = k + 1 == earned;
    revealStar(stars[k], earned == 2 && last ? kQuickStarGrow : kStarGrow);
    if (last) unschedule(&LevelChrome::starCount);
    scheduleOnce(&SoundFile::star, kStarCueLater);
}

// --- the level-complete panel's buttons ---------------------------------------------

void LevelChrome::finishButton(VekButtonImage* pressed) {
    eng::AudioEngine& audio = eng::Engine::get().audio();
    // Old sounds are stopped before the click starts, otherwise the click would be cut off too.
    audio.stopAllEffects();
    if (row().completion.buttonsStopLevelSounds) stopLevelSounds();
    audio.playEffect("button.m4a");
    if (pressed) VekActionEffects::VekEntryAction(pressed, 0.5f, 0.f, ActionEffects::Jelly);
}

void LevelChrome::menu_LC_home(eng::MenuItem*) {
    finishButton(homeItem);
    eng::Engine::get().replaceScene(HelloWorld::scene());
}

void LevelChrome::menu_LC_Menu(eng::MenuItem*) {
    finishButton(levelSelectItem);
    eng::Engine::get().replaceScene(LevelScreen::scene());
}

void LevelChrome::menu_LC_Next(eng::MenuItem*) {
    if (!nextLevelScene(levelKind())) return; // the cleaning level has no next button
    finishButton(nextItem);
    // A delay above zero postpones the scene change; zero or less changes it at once.
    const float later = row().completion.nextDelay;
    if (later > 0.f)
        scheduleOnce(&LevelChrome::LC_Next, later);
    else
        LC_Next();
}

void LevelChrome::LC_Next() {
    // Looks the scene up again because the scheduled call carries no arguments.
    const SceneFactory next = nextLevelScene(levelKind());
    if (!next) return;
    demoClass::ShowFullScreenAd();
    eng::Engine::get().replaceScene(next());
}

void LevelChrome::menu_LC_restart(eng::MenuItem*) {
    finishButton(restartItem);
    const float later = row().completion.restartDelay;
    if (later > 0.f) {
        scheduleOnce(&LevelChrome::menu_restart, later);
    } else {
        eng::Engine::get().replaceScene(levelEntry(levelKind()).scene());
    }
}

void LevelChrome::menu_restart() {
    // Silences effects still playing after the delay, including the click from finishButton. The
    // immediate restart skips this.
    eng::Engine::get().audio().stopAllEffects();
    eng::Engine::get().replaceScene(levelEntry(levelKind()).scene());
}

} // namespace chores
