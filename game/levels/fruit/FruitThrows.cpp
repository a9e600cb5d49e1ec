// The throws and the countdown. A fruit every second in the order 1..6, the
// bomb every five seconds on the path of the fruit thrown last (no draw of
// its own), and the countdown from 100; at 0 everything scheduled stops and
// the level completes a second later.
#include "engine/actions/Ease.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/levels/fruit/FruitCutting.h"
#include "game/levels/fruit/FruitTables.h"

#include <string>

namespace chores {

using namespace fruit;

void FruitCutting::throwUp(eng::Sprite* s) const {
    const float x = static_cast<float>(throwX);
    const float sx = designScaleX();
    const float sy = designScaleY();
    s->setPosition(designPoint(x, kThrowFromY));
    auto* jump = eng::JumpTo::create(kJumpSeconds, designPoint(x, kThrowToY), kJumpHeight * sy, 1);
    auto* squash = eng::EaseOut::create(eng::ScaleTo::create(kSquashSeconds, sx, kSquashY * sy), kSquashRate);
    auto* stretch = eng::EaseIn::create(eng::ScaleTo::create(kSquashSeconds, sx, sy), kSquashRate);
    s->runAction(eng::Spawn::create(
        {eng::RotateBy::create(kTurnSeconds, kTurnDegrees), eng::Sequence::create({jump, squash, stretch})}));
}

void FruitCutting::StartJump() {
    ++throwCount;
    throwX = static_cast<int>(eng::Engine::get().random().next() % kThrowSpan) + kThrowLeft;
    eng::Engine::get().audio().playEffect("Fruitthrow.m4a");
    const FruitRow& f = kFruits[static_cast<std::size_t>(throwCount - 1)];
    eng::Sprite* s = this->*f.field;
    cuttable[static_cast<std::size_t>(throwCount)] = 1;
    s->setImage(f.whole);
    throwUp(s);
    if (throwCount == kFruitCount) throwCount = 0;
}

void FruitCutting::BombJump() {
    bombLive = 1;
    bomb->setVisible(true);
    throwUp(bomb);
}

void FruitCutting::updatetime() {
    --timeLeft;
    timeValueLabel->setString(std::to_string(timeLeft));
    if (timeLeft <= kRedFrom) timeValueLabel->setColor(kRed);
    if (timeLeft != 0) return;
    unscheduleAllSelectors();
    scheduleOnce(&LevelChrome::levelComplete, kCompleteLater);
}

} // namespace chores
