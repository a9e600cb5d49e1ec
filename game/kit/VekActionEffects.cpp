/*
 * Turns the chosen effect into a sequence of moves or scalings and starts it on the node.
 * VekEntryAction reads the node's position first and works out the move targets from it, so an
 * entry effect can displace the node and still bring it home. Distances and scales follow the
 * design factors. The actions play on after the call returns, and nothing here hides or removes a
 * node that has moved off screen.
 */
#include "game/kit/VekActionEffects.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"
#include "game/app/DesignFrame.h"

#include <array>
#include <vector>

namespace chores {

namespace {

constexpr double kShakeStep = 0.03; // seconds per shake move

// One shake move: target = start + (dx * w, dy * h), or dy in H/1024 units
// for the one step that rises by three quarters of a design unit.
struct ShakeMove {
    float dx;
    float dy;
    bool quarterRise = false;
};

// Rows play in this order. Each is an offset from the start position, not from the row before, so
// they do not add up and the closing {0, 0} lands on the start.
constexpr std::array<ShakeMove, 16> kShake{{
    {3, 3},
    {0, -4},
    {-5, 0},
    {3, 1, true},
    {3, 3},
    {0, -5},
    {-5, 0},
    {3, 3},
    {0, -4},
    {-5, 0},
    {3, 3},
    {3, 3},
    {0, -4},
    {-5, 0},
    {3, 3},
    {0, 0},
}};

// 0.8U and 1.2U are formed in double precision, then rounded to float.
float times(double k, float u) {
    return static_cast<float>(k * static_cast<double>(u));
}

void run(eng::Node* node, std::initializer_list<eng::FiniteTimeAction*> steps) {
    node->runAction(eng::Sequence::create(steps));
}

} // namespace

void VekActionEffects::VekEntryAction(eng::Node* node, float duration, float delay, ActionEffects effect) {
    if (!node) return;
    const float w = designScaleX();
    const float h = designScaleY();
    const float u = designScale();
    const float W = w * 1024.f; // one screen width, points
    const float H = h * 768.f;  // one screen height, points
    const eng::Vec2 home = node->position();
    const float x = home.x;
    const float y = home.y;
    auto moveTo = [duration](float tx, float ty) { return eng::MoveTo::create(duration, {tx, ty}); };
    auto wait = [delay] { return eng::DelayTime::create(delay); };

    switch (effect) {
    case ActionEffects::MoveInFromTop:
        // Displaced before the wait, so the node stays out of place during the delay: with y 100
        // and H 768 it waits at 868, then moves back to 100.
        node->setPosition(x, y + H);
        run(node, {wait(), eng::EaseBackOut::create(moveTo(x, y))});
        break;
    case ActionEffects::MoveInFromBottom:
        node->setPosition(x, y - H);
        run(node, {wait(), eng::EaseBackOut::create(moveTo(x, y))});
        break;
    case ActionEffects::MoveInFromLeft:
        node->setPosition(x - W, y);
        run(node, {wait(), eng::EaseBackOut::create(moveTo(x, y))});
        break;
    case ActionEffects::MoveInFromRight:
        node->setPosition(x + W, y);
        run(node, {wait(), eng::EaseBounceOut::create(moveTo(x, y))});
        break;
    case ActionEffects::MoveOutToTop:
        // Back-in easing first pulls the node slightly the opposite way, then sends it off.
        run(node, {wait(), eng::EaseBackIn::create(moveTo(x, y + H))});
        break;
    case ActionEffects::MoveOutToBottom:
        run(node, {wait(), eng::EaseBackIn::create(moveTo(x, y - H))});
        break;
    case ActionEffects::MoveOutToLeft:
        run(node, {wait(), eng::EaseBackIn::create(moveTo(x - W, y))});
        break;
    case ActionEffects::MoveOutToRight:
        run(node, {wait(), eng::EaseBackIn::create(moveTo(x + W, y))});
        break;
    case ActionEffects::PopIn:
        run(node, {wait(), eng::ScaleTo::create(duration, times(0.8, u)), eng::ScaleTo::create(duration, u)});
        break;
    case ActionEffects::Shake: {
        // The start position was read above, so a node stopped halfway through another move shakes
        // around that halfway point and ends there.
        node->stopAllActions();
        std::vector<eng::FiniteTimeAction*> steps{wait()};
        for (const ShakeMove& m : kShake) {
            // H is 768 * h, so the flagged row rises by 0.75 * h; its dy of 1 is not read.
            const float ty = m.quarterRise ? y + H / 1024.f : y + m.dy * h;
            steps.push_back(eng::MoveTo::create(kShakeStep, {x + m.dx * w, ty}));
        }
        node->runAction(eng::Sequence::create(steps));
        break;
    }
    case ActionEffects::Jelly: {
        // Width and height take turns at 1.2U while the other is at U; the fifth step evens them
        // out.
        const float big = times(1.2, u);
        run(node, {eng::ScaleTo::create(duration, big, u), eng::ScaleTo::create(duration, u, big),
                   eng::ScaleTo::create(duration, big, u), eng::ScaleTo::create(duration, u, big),
                   eng::ScaleTo::create(duration, u)});
        break;
    }
    default:
        break; // not one of ours: the node is left untouched
    }
}

} // namespace chores
