// The joystick and the trolley's drive along the shop floor.
//
// The joystick reads one of eight directions from where the finger holds the
// knob (kDirections); only the horizontal part moves the trolley. The drive
// (`flying`) runs every frame while shopping and, per frame:
//
//   not held, or no step     nothing
//   at or past an end        parts put back 5 units inside, wheels stop
//   right end, driving right the far-end check, once per arrival
//   move + turn              always, by the step
//   ends on or past an end   the basket and its load stay where they are
//   otherwise                basket and load move along; position prompts
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/levels/market/MarketScene.h"
#include "game/levels/market/MarketTables.h"
#include "game/screens/SoundFile.h"

#include <cmath>

namespace chores {

namespace {

using namespace market;

// Side length: the root is taken in double of the squared float
// differences, then rounded to float.
float side(float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    const double d2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    return static_cast<float>(std::sqrt(d2));
}

bool zoneHolds(const Direction& d, eng::Vec2 c, float v, float s, eng::Vec2 p) {
    switch (d.zone) {
    case Zone::Triangle:
        return MarketScene::TriangleFormula(c.x, c.y, c.x + d.k0 * v, c.y + d.k1 * v, c.x + d.k2 * v,
                                            c.y + d.k3 * v, p.x, p.y);
    case Zone::Square:
        return eng::Rect{c.x + d.k0 * v + d.k2 * s, c.y + d.k1 * v + d.k3 * s, s, s}.containsPoint(p);
    case Zone::Corner: {
        const bool beyondX = d.k0 > 0 ? p.x > c.x + v : p.x < c.x - v;
        const bool beyondY = d.k1 > 0 ? p.y > c.y + v : p.y < c.y - v;
        return beyondX && beyondY;
    }
    }
    return false;
}

} // namespace

float MarketScene::HeronsFormula(float x1, float y1, float x2, float y2, float x3, float y3) {
    const float a = side(x1, y1, x2, y2);
    const float b = side(x2, y2, x3, y3);
    const float c = side(x3, y3, x1, y1);
    const float s = (a + b + c) * 0.5f;
    const float product = (((s - a) * s) * (s - b)) * (s - c);
    return std::sqrt(product);
}

bool MarketScene::TriangleFormula(float x1, float y1, float x2, float y2, float x3, float y3, float px,
                                  float py) {
    const float a1 = HeronsFormula(x1, y1, x2, y2, px, py);
    const float a2 = HeronsFormula(x2, y2, x3, y3, px, py);
    const float a3 = HeronsFormula(x3, y3, x1, y1, px, py);
    const float a0 = HeronsFormula(x1, y1, x2, y2, x3, y3);
    return std::fabs(a0 - (a3 + (a1 + a2))) < 0.001f; // false for a NaN area
}

void MarketScene::joystickBegan(eng::Vec2 p) {
    if (joystickKnob->boundingBox().containsPoint(p) && shoppingStarted != 0) joystickHeld = 1;
}

void MarketScene::joystickMoved(eng::Vec2 p) {
    const eng::Vec2 c = joystickCentre;
    const float r = joystickRadius;
    const float v = (r + r) / 6;
    const float s = (r + r) / 3;
    const float dx = c.x - p.x;
    const float dy = c.y - p.y;
    const bool inside =
        static_cast<double>(r) * r > static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    // Sliding out of the circle keeps the last direction until the finger lifts.
    if (!inside || joystickHeld == 0) return;

    joystickKnob->setPosition(p);
    for (const Direction& d : kDirections) {
        if (!zoneHolds(d, c, v, s, p)) continue;
        stepX = d.stepX;
        stepY = d.stepY;
        wheelTurn = d.wheelTurn;
        eng::AudioEngine& audio = eng::Engine::get().audio();
        if (d.stepX != 0) {
            if (cartSoundIdle == 1) {
                cartEffectId = audio.playEffect("cart.mp3", true);
                cartSoundIdle = 0;
            }
        } else if (cartSoundIdle == 1) {
            // Up and down: the loop is not playing, so this stops nothing
            // audible; the flag stays as it is.
            audio.stopEffect(cartEffectId);
        }
        return;
    }
}

void MarketScene::joystickEnded() {
    if (joystickHeld != 0) {
        eng::Engine::get().audio().stopEffect(cartEffectId);
        cartSoundIdle = 1;
    }
    joystickHeld = 0;
    joystickKnob->setPosition(joystickCentre);
    stepY = 0;
    stepX = 0;
    wheelTurn = 0;
}

void MarketScene::putTrolleyAtEnd(bool rightEnd) {
    const float sx = designScaleX();
    for (const TrolleyPart& part : kTrolleyParts) {
        eng::Sprite* s = this->*part.field;
        s->setPosition((rightEnd ? part.rightEndX : part.leftEndX) * sx, s->y());
    }
    wheelTurn = 0;
}

void MarketScene::flying() {
    const float sx = designScaleX();
    if (joystickHeld == 0) return;
    if (stepX == 0 && stepY == 0) return;
    // The far-end check lets go of the joystick (touchOFF), yet the frame that
    // reached the end still moves by the step it started with.
    // (The wheels need no such care: reaching an end stops their turn anyway.)
    const float frameStepX = stepX;

    if (joystickUsed == 0) {
        // The pulse that invited the first touch ends with it.
        joystickUsed = 1000;
        joystickBase->stopAllActions();
        joystickKnob->stopAllActions();
        joystickBase->setScale(1.3f * designScale());
        joystickKnob->setScale(designScale());
    }

    if (trolleyBack->x() <= kLeftEnd * sx) putTrolleyAtEnd(false);
    if (trolleyBack->x() >= kRightEnd * sx) {
        putTrolleyAtEnd(true);
        // One check per arrival: farEndTriggered holds until card_method,
        // atFarEnd until the trolley has left the end.
        if (stepX == 5 && farEndTriggered == 0 && stampCount <= 5 && atFarEnd == 0) {
            farEndTriggered = 10000;
            atFarEnd = 1;
            bool complete = true;
            for (int c = kVegetable; c <= kDress; ++c) complete = complete && categoryComplete(c);
            if (complete) {
                scheduleOnce(&SoundFile::payBill, 0.5f);
                for (eng::Sprite* n : noteItems)
                    if (n) n->setVisible(false);
                for (eng::Label* n : noteCounts)
                    if (n) n->setVisible(false);
                if (noteSprite) noteSprite->setVisible(false);
            }
            joystickKnob->setPosition(joystickCentre);
            finalMenuCardOpen();
        }
    } else {
        atFarEnd = 0;
    }

    // The drive's own order; each part moves by the same step.
    for (eng::Sprite* s :
         {trolleyBack, trolleyFront, wheelLeft, wheelRight, smallWheelLeft, smallWheelRight, trolleyShadow})
        s->setPosition(s->x() + frameStepX * sx, s->y());
    wheelLeft->setRotation(wheelLeft->rotation() + wheelTurn);
    for (eng::Sprite* s : {wheelRight, smallWheelLeft, smallWheelRight})
        s->setRotation(wheelLeft->rotation() + wheelTurn);

    if (trolleyBack->x() <= kLeftEnd * sx || trolleyBack->x() >= kRightEnd * sx) return;

    basketMarker->setPosition(basketMarker->x() + frameStepX * sx, basketMarker->y());
    // Bounded by the array: entries past 100 are never carried.
    for (int i = 1; i < nextItemSlot && i < static_cast<int>(trolleyItems.size()); ++i) {
        eng::Sprite* item = trolleyItems[static_cast<std::size_t>(i)];
        if (item) item->setPosition(item->x() + frameStepX * sx, item->y());
    }

    if (trolleyBack->x() >= kToyPromptX * sx && toyPromptDone == 0) {
        toyPromptDone = 1;
        scheduleOnce(&SoundFile::ohhsToy, kCueDelay);
    }
    if (trolleyBack->x() >= kDrinkPromptX * sx && drinkPromptDone == 0) {
        drinkPromptDone = 1;
        eng::Engine::get().audio().playEffect(kDrinkPrompt);
    }
    if (trolleyBack->x() >= kClothPromptX * sx && clothPromptDone == 0) {
        clothPromptDone = 1;
        eng::Engine::get().audio().playEffect(kClothPrompt);
    }
}

} // namespace chores
