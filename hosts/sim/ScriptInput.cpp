#include "hosts/sim/ScriptInput.h"

#include "engine/platform/Engine.h"

#include <utility>

namespace chores::sim {

namespace {

using Op = ScriptCommand::Op;
using TouchFn = void (eng::Engine::*)(int, float, float);

// The commands that are one touch event.
constexpr std::pair<Op, TouchFn> kTouches[] = {{Op::Down, &eng::Engine::touchDown},
                                               {Op::Move, &eng::Engine::touchMove},
                                               {Op::Up, &eng::Engine::touchUp},
                                               {Op::Cancel, &eng::Engine::touchCancel}};

// World point to the view of the --size frame, through the engine's own
// conversion, so a tap lands where the engine will map it back.
void touch(eng::Engine& e, TouchFn fn, int id, float x, float y) {
    const eng::Vec2 v = e.convertToUI({x, y});
    (e.*fn)(id, v.x, v.y);
}

void drag(eng::Engine& e, const ScriptCommand& c) {
    touch(e, &eng::Engine::touchDown, 0, c.x1, c.y1);
    e.frame();
    const std::int64_t n = c.frames;
    for (std::int64_t i = 1; i <= n; ++i) {
        // The last step lands exactly on the end point, whatever rounding did.
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const float x = i == n ? c.x2 : static_cast<float>(c.x1 + (c.x2 - c.x1) * t);
        const float y = i == n ? c.y2 : static_cast<float>(c.y1 + (c.y2 - c.y1) * t);
        touch(e, &eng::Engine::touchMove, 0, x, y);
        e.frame();
    }
    touch(e, &eng::Engine::touchUp, 0, c.x2, c.y2);
}

} // namespace

bool playInput(eng::Engine& e, const ScriptCommand& c) {
    switch (c.op) {
    case Op::Frames:
        for (std::int64_t i = 0; i < c.frames; ++i) e.frame();
        return true;
    case Op::Down:
    case Op::Move:
    case Op::Up:
    case Op::Cancel:
        for (const auto& [op, fn] : kTouches)
            if (op == c.op) touch(e, fn, c.touchId, c.x1, c.y1);
        return true;
    case Op::Tap:
        touch(e, &eng::Engine::touchDown, 0, c.x1, c.y1);
        e.frame();
        touch(e, &eng::Engine::touchUp, 0, c.x1, c.y1);
        return true;
    case Op::Drag:
        drag(e, c);
        return true;
    case Op::Back:
        e.backKey();
        return true;
    case Op::Background:
    case Op::Foreground:
    case Op::Surface:
    case Op::Dump:
    case Op::Screenshot:
        return false;
    }
    return false;
}

} // namespace chores::sim
