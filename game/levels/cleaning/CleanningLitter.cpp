// The bin task: five pieces of litter dragged by hand, no tool needed.
//
//   began   the lowest-numbered piece under the finger is picked, even when
//           another is drawn over it; the hint hand points at the bin; the
//           piece is lifted above everything (z-order 50)
//   moved   the piece follows the finger
//   ended   over the drop zone's box: into the bin (0.3 s) and shrunk away
//           (0.5 s); anywhere else: home in 0.5 s, back at z-order 10
//   then    at every touch end: the fifth piece in counts the task, once
//
// A piece that went into the bin is out of play: it cannot be picked again
// on its way in or from the bin's mouth and be counted twice.
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/levels/cleaning/CleanningTables.h"
#include "game/levels/cleaning/CleanningView.h"

namespace chores {

namespace {

using namespace cleaning;

bool inPlay(int k) {
    return k >= 1 && k <= static_cast<int>(kLitter.size());
}

} // namespace

void CleanningView::pickLitter(eng::Vec2 p) {
    int k = 1;
    while (inPlay(k) && (litterGone[k] != 0 || !litter[k]->boundingBox().containsPoint(p))) ++k;
    if (!inPlay(k)) return;
    // A second finger picking another piece: the one still held goes home
    // rather than hanging where it was, lifted over everything.
    if (inPlay(pickedLitter) && pickedLitter != k) sendLitterHome(pickedLitter);

    pickedLitter = k;
    litterHint->setPosition({dustBin->x() - kLitterHintLeftOfBin * designScaleX(), dustBin->y()});
    eng::Engine::get().audio().playEffect("button.m4a");
    // A piece caught on its way home stays with the finger.
    litter[k]->stopAllActions();
    reorderChild(litter[k], kLitterInHandZ);
}

void CleanningView::dragLitter(eng::Vec2 p) {
    if (inPlay(pickedLitter)) litter[pickedLitter]->setPosition(p);
}

void CleanningView::releaseLitter(eng::Vec2 p, bool letGo) {
    const int k = pickedLitter;
    if (!inPlay(k)) return;
    if (!letGo || !dropZone->boundingBox().containsPoint(p)) {
        sendLitterHome(k);
        return;
    }
    litterHint->setVisible(false);
    ++litterInBin;
    eng::Engine::get().audio().playEffect("Dustbin 2.m4a");
    pickedLitter = 0;
    litterGone[k] = 1;
    litter[k]->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kIntoBin, dropZone->position()), eng::ScaleTo::create(kShrinkInBin, 0.f)}));
}

void CleanningView::sendLitterHome(int k) {
    litter[k]->runAction(eng::MoveTo::create(kSlideHome, homePoint[k]));
    reorderChild(litter[k], kLitterZ);
    if (pickedLitter == k) pickedLitter = 0;
}

void CleanningView::countBinTask() {
    if (litterInBin != kBinTaskPieces) return;
    litterInBin = kBinTaskCounted;
    runStarBurst();
}

} // namespace chores
