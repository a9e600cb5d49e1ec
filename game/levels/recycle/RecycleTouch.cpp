// The level layer's touch handlers, in the order a child plays: pick up a
// piece of litter, carry it, let go over a bin or elsewhere. Then what the
// bins do with it: swallow, hop, open the mouth, burp or spit it back, and
// close the mouth a second later.
//
// Each handler reads the first touch of its set; the engine sends every
// finger's events on their own, so a second finger is the next event, and
// any finger's move carries the item in hand.
//
// A bin's mouth, frame by frame:
//   touch began on one of its items   open
//   touch ended on one of its items   resting
//   a drop into it                    open; its close-mouth call 1 s later
//                                     (a second drop does not postpone it)
//   the close-mouth call              resting, unless a finger is down then
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/levels/recycle/RecycleArea.h"
#include "game/levels/recycle/RecycleTables.h"

namespace chores {

using namespace recycle;

namespace {

// The first touch of the event in the layer's space: lowered as far as the
// layer stands up.
bool touchPoint(const eng::TouchSet& touches, eng::Vec2& p) {
    if (touches.empty() || !touches.front()) return false;
    const eng::Vec2 at = touches.front()->location();
    p = {at.x, at.y - kTouchLowering};
    return true;
}

// A node shrunk to nothing (a swallowed item, a zone of missing art) has an
// empty box that is hit by no point, not even its own corner.
bool hits(const eng::Node* n, eng::Vec2 p) {
    const eng::Rect box = n->boundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(p);
}

void playEffect(const char* file) {
    eng::Engine::get().audio().playEffect(file);
}

bool isItem(int n) {
    return n >= 1 && n <= kItemCount;
}

const eng::Vec2 kNowhere{-1e6f, -1e6f}; // off every item and zone

} // namespace

void RecycleArea::touchesBegan(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (!touchPoint(touches, p)) return;
    touchActive = 1;
    // Everything under the finger is lifted and opens its bin's mouth; the
    // last one hit is the one carried.
    for (const int n : kGrabOrder) {
        eng::Sprite* s = item(n);
        if (!hits(s, p)) continue;
        s->stopAllActions();
        showFace(binOf(n), kOpenMouth);
        reorderChild(s, kLiftedZ);
        ITEM_ID = n;
        ITEM_MOVE = n;
        playEffect("button.m4a");
    }
}

void RecycleArea::touchesMoved(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (!touchPoint(touches, p) || !isItem(ITEM_MOVE)) return;
    item(ITEM_MOVE)->setPosition(p);
}

void RecycleArea::touchesEnded(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (!touchPoint(touches, p)) return;
    letGo(p, true);
}

// Left alone, a cancel kept a finger down for ever: the item hung at z-order
// 50, no bin could close its mouth, and the next touch anywhere carried the
// item off. A cancel is no drop, so nothing goes into a bin.
void RecycleArea::touchesCancelled(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (!touchPoint(touches, p)) return;
    cancelAt(p);
}

// The panel opened or the level ended under a finger: its lift will never
// come here, so it counts as cancelled where the item in hand is.
void RecycleArea::touchesLost() {
    if (touchActive == 0 && !isItem(ITEM_MOVE)) return;
    cancelAt(isItem(ITEM_MOVE) ? item(ITEM_MOVE)->position() : kNowhere);
}

void RecycleArea::cancelAt(eng::Vec2 p) {
    if (isItem(ITEM_MOVE)) showFace(binOf(ITEM_MOVE), kResting);
    letGo(p, false);
}

void RecycleArea::letGo(eng::Vec2 p, bool overBins) {
    touchActive = 0;
    // Closes the mouth the pick opened: the carried item is under the finger.
    for (const int n : kGrabOrder)
        if (hits(item(n), p)) showFace(binOf(n), kResting);

    if (isItem(ITEM_MOVE)) {
        const int n = ITEM_MOVE;
        eng::Sprite* s = item(n);
        reorderChild(s, 0);
        int target = -1;
        if (overBins) {
            for (const int b : kZoneOrder) {
                if (hits(this->*kBins[b].zone, p)) {
                    target = b;
                    break;
                }
            }
        }
        if (target >= 0)
            swallow(n, target);
        else
            s->runAction(eng::MoveTo::create(kSlideHomeTime, homePoint[static_cast<std::size_t>(n)]));
    }
    ITEM_MOVE = 0;
    eng::log("MOVE_TAG=%d", MOVE_TAG);
    eng::log("ITEM_MOVE=%d", ITEM_MOVE);
    eng::log("ITEM_ID=%d", ITEM_ID);
}

void RecycleArea::swallow(int n, int b) {
    const Bin& bin = kBins[b];
    eng::Sprite* binSprite = this->*bin.sprite;
    playEffect("Dustbin 2.m4a");
    item(n)->runAction(eng::Spawn::create({eng::MoveTo::create(kSwallowTime, designPoint(bin.mouth)),
                                           eng::ScaleTo::create(kSwallowTime, 0.f)}));
    // The hop lands on the bin's own place: a hop from mid-hop would
    // otherwise leave the bin floating where the second drop caught it.
    binSprite->runAction(eng::JumpTo::create(kHopTime, designPoint(bin.at), kHopHeight, 1));
    showFace(b, kOpenMouth);
    scheduleOnce(bin.closeMouth, kCloseMouthLater);
    if (isItem(ITEM_ID) && binOf(ITEM_ID) == b) {
        ++tasksDone;
        playEffect("Burp.m4a");
    } else {
        scheduleOnce(kSpitBacks[n - 1].method, kSpitLater);
    }
}

void RecycleArea::spitBack(int n) {
    playEffect(kSpitBacks[n - 1].sound);
    item(n)->runAction(eng::Spawn::create(
        {eng::ScaleTo::create(0.0, designScale()),
         eng::JumpTo::create(kSpitTime, homePoint[static_cast<std::size_t>(n)], kSpitHeight, 1)}));
}

void RecycleArea::through_Item1() {
    spitBack(1);
}
void RecycleArea::through_Item2() {
    spitBack(2);
}
void RecycleArea::through_Item3() {
    spitBack(3);
}
void RecycleArea::through_Item4() {
    spitBack(4);
}
void RecycleArea::through_Item5() {
    spitBack(5);
}
void RecycleArea::through_Item6() {
    spitBack(6);
}
void RecycleArea::through_Item7() {
    spitBack(7);
}
void RecycleArea::through_Item8() {
    spitBack(8);
}
void RecycleArea::through_Item9() {
    spitBack(9);
}

// While a finger is down the mouths follow the touches instead.
void RecycleArea::closeMouth(int b) {
    if (touchActive == 1) return;
    showFace(b, kResting);
}

void RecycleArea::dust1_closeMouth() {
    closeMouth(0);
}
void RecycleArea::dust2_closeMouth() {
    closeMouth(1);
}
void RecycleArea::dust3_closeMouth() {
    closeMouth(2);
}

void RecycleArea::showFace(int b, int f) {
    (this->*kBins[b].sprite)->setImage(kBins[b].faces[static_cast<std::size_t>(f)]);
}

} // namespace chores
