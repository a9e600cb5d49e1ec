// The shopper figure, its walks and its faces.
//
// The figure is fourteen loose sprites in the world layer, not one node, so
// every walk and face is the same action run on each part. A char_flag
// outside 1..4 builds no figure: then every part is null and each step that
// would touch one is skipped, while the timers run as they always do.
#include "engine/actions/Animate.h"
#include "engine/actions/Ease.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/core/Random.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/ArtNames.h"
#include "game/app/DesignFrame.h"
#include "game/app/Globals.h"
#include "game/levels/market/MarketScene.h"
#include "game/levels/market/ShopperTables.h"

#include <algorithm>
#include <string>
#include <vector>

namespace chores {

namespace {

using namespace market;

// The look char_flag names, or null for none.
const ShopperLook* currentLook() {
    if (char_flag < 1 || char_flag > static_cast<int>(kShopperLooks.size())) return nullptr;
    return &kShopperLooks[static_cast<std::size_t>(char_flag - 1)];
}

constexpr std::size_t unaddedRows() {
    std::size_t most = 0;
    for (const ShopperLook& look : kShopperLooks)
        most = std::max<std::size_t>(most, static_cast<std::size_t>(std::count_if(
                                               look.parts.begin(), look.parts.end(),
                                               [](const auto& r) { return r.style == PartStyle::Unadded; })));
    return most;
}
static_assert(unaddedRows() <= std::tuple_size_v<decltype(MarketScene::heldParts)>,
              "heldParts must hold every part a look never adds");

eng::Vec2 startPoint(const ShopperPartRow& row) {
    if (row.style == PartStyle::OutOfSight) return {designPoint(row.x, 0).x, row.y};
    return designPoint(row.x, row.y);
}

eng::Vec2 counterPoint(const ShopperPartRow& row) {
    if (row.style == PartStyle::OutOfSight) return {designPoint(row.x, 0).x, kOutOfSightCounterY};
    return designPoint(row.x + kCounterShift, row.y);
}

std::vector<std::string> eyeFrames(const char* prefix) {
    std::vector<std::string> frames;
    frames.reserve(kEyeFrames);
    for (int k = 0; k < kEyeFrames; ++k) frames.push_back(numberedImage(prefix, k));
    return frames;
}

// Every part, in the order the looks list them, moves by `dx` horizontal
// design units in `seconds`.
void walk(MarketScene& m, float dx, double seconds) {
    const eng::Vec2 by{dx * designScaleX(), 0.f};
    for (MarketScene::ShopperPart p : kPartOrder)
        if (eng::Sprite* part = m.shopperParts[p]) part->runAction(eng::MoveBy::create(seconds, by));
}

// One face. Every part first settles back on where it stands now, so faces
// never drift the figure; only the eyeballs keep their glance, which the
// normal face undoes.
void showFace(MarketScene& m, Face face) {
    const ShopperLook* look = currentLook();
    if (!look) return;
    m.CharGetPosition();
    const float u = designScale();
    const auto kind = static_cast<std::size_t>(face);
    auto part = [&m](MarketScene::ShopperPart p) { return m.shopperParts[p]; };
    auto home = [&m](MarketScene::ShopperPart p) { return m.partHome[p]; };
    using S = MarketScene;

    if (eng::Sprite* s = part(S::kFace))
        s->runAction(eng::EaseBackInOut::create(eng::ScaleTo::create(kFaceStep, u)));
    if (eng::Sprite* s = part(S::kHair))
        s->runAction(eng::EaseBounce::create(eng::MoveTo::create(kFaceStep, home(S::kHair))));
    for (S::ShopperPart p : {S::kEarLeft, S::kEarRight})
        if (eng::Sprite* s = part(p))
            s->runAction(eng::EaseBackInOut::create(eng::MoveTo::create(kFaceStep, home(p))));
    if (eng::Sprite* s = part(S::kLips)) {
        s->setFlipX(false);
        s->setScale(u);
        s->setPosition(home(S::kLips));
        s->runAction(eng::Animate::create({look->lips[kind]}, kFaceStep));
        s->runAction(eng::JumpTo::create(kLipsHop, home(S::kLips), kHopHeight, kLipsHops));
    }
    if (eng::Sprite* s = part(S::kNose)) s->runAction(eng::MoveTo::create(kFaceStep, home(S::kNose)));
    for (S::ShopperPart p : {S::kEyeWhiteLeft, S::kEyeWhiteRight})
        if (eng::Sprite* s = part(p)) s->runAction(eng::ScaleTo::create(kFaceStep, u));
    for (S::ShopperPart p : {S::kEyeAnimLeft, S::kEyeAnimRight, S::kEyeWhiteLeft, S::kEyeWhiteRight})
        if (eng::Sprite* s = part(p)) s->setPosition(home(p));
    if (eng::Sprite* s = part(S::kEyeAnimLeft))
        s->runAction(eng::Animate::create(eyeFrames(look->eyeFramesLeft), kEyeFrameTime));
    if (eng::Sprite* s = part(S::kEyeAnimRight))
        s->runAction(eng::Animate::create(eyeFrames(look->eyeFramesRight), kEyeFrameTime));

    // The glance: happy looks left, sad looks right, and the normal face
    // looks back the other way from the last random face (after none, left).
    float glance = face == Face::Happy ? -kGlance : kGlance;
    if (face == Face::Normal) glance = m.lastExpression == 1 ? kGlance : -kGlance;
    for (S::ShopperPart p : {S::kEyeballLeft, S::kEyeballRight}) {
        eng::Sprite* s = part(p);
        if (!s) continue;
        s->setScaleX(designScaleX());
        s->setScaleY(designScaleY());
        s->runAction(eng::MoveTo::create(kGlanceTime, {s->x() + glance * designScaleX(), s->y()}));
    }

    if (eng::Sprite* s = part(S::kEyebrow)) {
        s->setImage(look->eyebrow[kind]);
        s->runAction(eng::JumpTo::create(kFaceStep, home(S::kEyebrow), kHopHeight, kEyebrowHops));
    }
}

} // namespace

void MarketScene::charLoad() {
    const ShopperLook* look = currentLook();
    if (!look) return;
    const float u = designScale();
    std::size_t held = 0;
    for (const ShopperPartRow& row : look->parts) {
        eng::Sprite* s = eng::Sprite::create(row.image);
        s->setScale(u);
        if (row.style == PartStyle::DesignAxes) {
            s->setScaleX(designScaleX());
            s->setScaleY(designScaleY());
        }
        if (row.style == PartStyle::Mirrored) s->setFlipX(true);
        s->setPosition(startPoint(row));
        if (row.style == PartStyle::Unadded)
            heldParts[held++] = s;
        else
            worldLayer->addChild(s, row.z);
        shopperParts[row.part] = s;
    }
}

// The figure walks in beside the trolley over the opening's 5 s.
void MarketScene::charMoveFirst() {
    walk(*this, kWalkShift, kWalkInTime);
    schedule(&MarketScene::onRandomExpression, static_cast<float>(kOpeningFacePeriod));
}

// Shopping starts: the figure walks off to the left and turns up at the
// counter; no faces meanwhile.
void MarketScene::charMoveSecond() {
    unschedule(&MarketScene::onRandomExpression);
    walk(*this, -kWalkShift, kWalkOffTime);
    scheduleOnce(&MarketScene::charSetOnCounter, static_cast<float>(kCounterDelay));
}

// Waits just right of the counter (design x 4668) for the rest of the level.
void MarketScene::charSetOnCounter() {
    schedule(&MarketScene::onRandomExpression, static_cast<float>(kCounterFacePeriod));
    const ShopperLook* look = currentLook();
    if (!look) return;
    for (const ShopperPartRow& row : look->parts)
        if (eng::Sprite* s = shopperParts[row.part]) s->setPosition(counterPoint(row));
}

void MarketScene::CharGetPosition() {
    for (std::size_t i = 0; i < shopperParts.size(); ++i)
        if (shopperParts[i]) partHome[i] = shopperParts[i]->position();
}

void MarketScene::onRandomExpression() {
    const std::uint32_t r = eng::Engine::get().random().next();
    lastExpression = static_cast<int>(r & 1u) + 1;
    if (lastExpression == 1)
        HappyExpression();
    else
        SadExpression();
}

void MarketScene::HappyExpression() {
    showFace(*this, Face::Happy);
    scheduleOnce(&MarketScene::NormalExpression, static_cast<float>(kFaceHold));
}

void MarketScene::SadExpression() {
    showFace(*this, Face::Sad);
    scheduleOnce(&MarketScene::NormalExpression, static_cast<float>(kFaceHold));
}

void MarketScene::NormalExpression() {
    showFace(*this, Face::Normal);
}

} // namespace chores
