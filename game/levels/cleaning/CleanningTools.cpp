// The four cleaning tools. A tool button fires at touch began and lets the
// touch go on, so the finger that chose the tool drags it. While the tool's
// box overlaps its dirt every movement fades the dirt a step: progress counts
// movement events, not distance or time, so many short strokes clean faster
// than a few long ones, and a lifted finger leaves the dirt as it was. When
// the dirt is done, stars burst and the task counts once. At the end of the
// touch the tool flies off to the left and must be chosen again.
//
// One movement of a tool, in this order:
//   1. sound test where the tool still is (roller, sponge, water cleaner)
//   2. the tool to the finger; the vacuum's dust cloud under its nozzle
//   3. sound test where the tool now is (vacuum cleaner)
//   4. over its dirt: the pointing hint goes for good; fade a step, or, once
//      faded, finish the task and spend the movement (the litter in hand
//      does not follow it)
// The sound test: off the dirt the loop stops; on it, a loop not yet
// playing starts (the vacuum and the roller only while unfinished).
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/kit/VekActionEffects.h"
#include "game/levels/cleaning/CleanningTables.h"
#include "game/levels/cleaning/CleanningView.h"

#include <algorithm>
#include <vector>

namespace chores {

namespace {

using namespace cleaning;

eng::AudioEngine& audio() {
    return eng::Engine::get().audio();
}

bool overlaps(const eng::Node* a, const eng::Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

} // namespace

void CleanningView::vacume_cleaner_method(eng::MenuItem*) {
    chooseTool(kTools[0]);
}

void CleanningView::vacume_cleaner_roller(eng::MenuItem*) {
    chooseTool(kTools[1]);
}

void CleanningView::spanch_method(eng::MenuItem*) {
    chooseTool(kTools[2]);
}

void CleanningView::water_cleaner_method(eng::MenuItem*) {
    chooseTool(kTools[3]);
}

void CleanningView::chooseTool(const Tool& t) {
    // A second finger choosing a tool while another is out: the one out
    // goes off first, as at the end of its touch, so it is not left on
    // screen with its loop playing.
    sendToolOff();
    activeTool = t.value;
    audio().playEffect("button.m4a");

    // A tool still flying off from its last stroke comes back at once
    // instead of sliding away from under the finger.
    eng::Sprite* tool = this->*t.sprite;
    tool->stopAllActions();
    tool->setPosition(designPoint(t.home));
    tool->runAction(eng::ScaleTo::create(kToolPopUp, designScale()));
    VekActionEffects::VekEntryAction(tool, 0.5f, 0.f, ActionEffects::Jelly);

    // A hidden or shrunk hint moves unseen.
    eng::Sprite* hint = this->*t.hint;
    hint->setPosition(designPoint(t.hintAt));
    if (t.demonstrates) {
        std::vector<eng::FiniteTimeAction*> sweep;
        for (const HintStep& s : kVacuumDemo)
            sweep.push_back(eng::MoveTo::create(s.seconds, designPoint(s.to)));
        sweep.push_back(eng::ScaleTo::create(kVacuumDemoShrink, 0.f));
        hint->runAction(eng::Sequence::create(sweep));
    }
    litterHint->setVisible(false);
}

void CleanningView::toolSoundTest(const Tool& t) {
    int& on = this->*t.soundOn;
    int& id = this->*t.soundId;
    if (!overlaps(this->*t.sprite, this->*t.dirt)) {
        on = 0;
        audio().stopEffect(id);
        return;
    }
    if (on == 0 && (!t.soundOnlyUnfinished || this->*t.done != t.doneValue)) {
        on = 1;
        id = audio().playEffect(t.sound, true);
    }
}

bool CleanningView::toolMoved(eng::Vec2 p) {
    const Tool* t = toolOf(activeTool);
    if (!t) return true;
    eng::Sprite* tool = this->*t->sprite;
    eng::Sprite* dirt = this->*t->dirt;

    if (!t->soundAfterMove) toolSoundTest(*t);
    tool->setPosition(p);
    if (t->dustCloud)
        dustParticle->setPosition(
            {p.x - kCloudBelowVacuum.x * designScaleX(), p.y - kCloudBelowVacuum.y * designScaleY()});
    if (t->soundAfterMove) toolSoundTest(*t);

    if (!overlaps(tool, dirt)) return true;
    if (!t->demonstrates) (this->*t->hint)->setVisible(false);
    const int opacity = dirt->opacity();
    if (opacity > t->finishedAt) {
        dirt->setOpacity(static_cast<std::uint8_t>(std::max(0, opacity - t->step)));
        return true;
    }
    int& done = this->*t->done;
    if (done == 0) {
        done = t->doneValue;
        runStarBurst();
        if (t->soundFlagOffOnDone) this->*t->soundOn = 0;
        audio().stopEffect(this->*t->soundId);
        switch (t->dirtEnd) {
        case DirtEnd::Stays:
            break;
        case DirtEnd::Parked:
            dirt->setPosition(kCrackParked);
            break;
        case DirtEnd::FarParked:
            dirt->setPosition(kFarParked);
            break;
        }
    }
    if (t->clearOnDone) dirt->setOpacity(0);
    return false;
}

void CleanningView::sendToolOff() {
    const Tool* t = toolOf(activeTool);
    if (!t) return;
    this->*t->soundOn = 0;
    audio().stopEffect(this->*t->soundId);
    (this->*t->sprite)
        ->runAction(eng::Spawn::create({eng::MoveTo::create(kToolFlyOff, designPoint(t->exit)),
                                        eng::ScaleTo::create(kToolShrink, 0.f)}));
    if (t->parksCloud) dustParticle->setPosition(kCloudParked);
    eng::Sprite* hint = this->*t->hint;
    switch (t->hintAfter) {
    case HintAfter::Stopped:
        hint->stopAllActions();
        hint->setPosition(designPoint(kHintStopped));
        hint->setScale(0.f);
        break;
    case HintAfter::Parked:
        hint->setPosition(kHintParked);
        break;
    case HintAfter::Near:
        hint->setPosition(kHintNear);
        break;
    }
    activeTool = 0;
}

} // namespace chores
