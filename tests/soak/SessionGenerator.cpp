#include "tests/soak/SessionGenerator.h"

#include "hosts/sim/Script.h"
#include "tests/soak/SoakRandom.h"

#include <array>
#include <cstdio>

namespace chores::soak {

namespace {

// Fingers the session tracks: ids 0-3 most of the time, 4-9 now and then.
constexpr int kTracked = 10;
// Ids a real screen hands out rarely, and the largest the script takes.
constexpr std::array<int, 3> kOddIds{31, 1000, 2147483647};

enum class Step { Finger, Tap, Drag, Frames, Wait, LongWait, Back, Background, Surface, Dump, Screenshot };

// How often each step comes, out of the sum of the weights. Long waits let
// the fruit level run out and every screen's timed animations finish; they
// make most of a session's frames.
struct Weighted {
    Step step;
    int weight;
};
constexpr Weighted kSteps[] = {
    {Step::Finger, 450}, {Step::Tap, 100},    {Step::Drag, 80},      {Step::Frames, 200},
    {Step::Wait, 40},    {Step::LongWait, 4}, {Step::Back, 3},       {Step::Background, 15},
    {Step::Surface, 10}, {Step::Dump, 3},     {Step::Screenshot, 1},
};

struct Point {
    float x, y;
};

struct Finger {
    bool down = false;
    Point at{0, 0}, to{0, 0};
    int stepsLeft = 0; // moves until `to`
};

std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0, double e = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern, a, b, c, d, e);
    return buf;
}

class Generator {
  public:
    Generator(const SessionSpec& spec, const TargetPool& pool) : r_(spec.seed), pool_(pool) {}

    std::vector<std::string> run(int events) {
        int total = 0;
        for (const Weighted& w : kSteps) total += w.weight;
        while (static_cast<int>(out_.size()) < events) {
            if (background_ && r_.chance(0.15)) {
                emit("foreground");
                background_ = false;
                continue;
            }
            int pick = r_.below(total);
            for (const Weighted& w : kSteps) {
                if (pick < w.weight) {
                    step(w.step);
                    break;
                }
                pick -= w.weight;
            }
        }
        out_.resize(static_cast<std::size_t>(events));
        return std::move(out_);
    }

  private:
    void emit(std::string line) { out_.push_back(std::move(line)); }

    // A point in design points: mostly on something of the first screen or
    // of any screen, else anywhere up to 60 points beyond the edges.
    Point point() {
        const double p = r_.unit();
        const std::vector<Box>* boxes = p < 0.4 ? &pool_.first : p < 0.65 ? &pool_.every : nullptr;
        if (boxes && !boxes->empty()) {
            const Box& b = (*boxes)[static_cast<std::size_t>(r_.below(static_cast<int>(boxes->size())))];
            return {static_cast<float>(b.x + b.width * r_.in(0.15, 0.85)),
                    static_cast<float>(b.y + b.height * r_.in(0.15, 0.85))};
        }
        return {static_cast<float>(r_.in(-60, 1084)), static_cast<float>(r_.in(-60, 828))};
    }

    void touch(const char* what, int id, Point p) {
        emit(std::string(what) + " " + std::to_string(id) + format(" %.1f %.1f", p.x, p.y));
    }

    void finger() {
        const double p = r_.unit();
        // Every draw in a statement of its own: the order of a call's
        // arguments is the compiler's choice, and the session must not be.
        if (p < 0.01) { // an id from elsewhere, in whatever phase
            static constexpr const char* kPhases[] = {"down", "move", "up", "cancel"};
            const char* phase = kPhases[r_.below(4)];
            const int odd = kOddIds[static_cast<std::size_t>(r_.below(3))];
            touch(phase, odd, point());
            return;
        }
        const int id = p < 0.9 ? r_.below(4) : 4 + r_.below(kTracked - 4);
        Finger& f = fingers_[static_cast<std::size_t>(id)];
        if (!f.down) {
            if (r_.chance(0.1)) { // a move, lift or cancel the engine never saw go down
                const char* phase = r_.chance(0.5) ? "move" : r_.chance(0.5) ? "up" : "cancel";
                touch(phase, id, point());
                return;
            }
            f = Finger{true, point(), point(), 1 + r_.below(30)}; // a braced list runs in order
            touch("down", id, f.at);
            return;
        }
        const double what = r_.unit();
        if (what < 0.75) {
            if (f.stepsLeft == 0) {
                f.to = point();
                f.stepsLeft = 1 + r_.below(30);
            }
            const float k = 1.f / static_cast<float>(f.stepsLeft--);
            f.at = {f.at.x + (f.to.x - f.at.x) * k, f.at.y + (f.to.y - f.at.y) * k};
            touch("move", id, f.at);
        } else if (what < 0.9) {
            touch("up", id, f.at);
            f.down = false;
        } else if (what < 0.96) {
            touch("cancel", id, f.at);
            f.down = false;
        } else { // pressed again without lifting
            f.at = point();
            touch("down", id, f.at);
        }
    }

    void step(Step s) {
        switch (s) {
        case Step::Finger:
            finger();
            break;
        case Step::Tap: {
            const Point p = point();
            emit(format("tap %.1f %.1f", p.x, p.y));
            break;
        }
        case Step::Drag: {
            const Point a = point(), b = point();
            emit(format("drag %.1f %.1f %.1f %.1f %.2f", a.x, a.y, b.x, b.y, r_.in(0.05, 1.5)));
            break;
        }
        case Step::Frames:
            emit("frames " + std::to_string(1 + r_.below(30)));
            break;
        case Step::Wait:
            emit(format("wait %.1f", r_.in(0.5, 6)));
            break;
        case Step::LongWait:
            emit(format("wait %.0f", r_.in(20, 110)));
            break;
        case Step::Back:
            emit("back");
            break;
        case Step::Background:
            if (background_ && r_.chance(0.3)) {
                emit("background"); // twice: the host may say so again
            } else if (!background_ && r_.chance(0.1)) {
                emit("foreground"); // without having left
            } else if (!background_) {
                emit("background");
                background_ = true;
            }
            break;
        case Step::Surface:
            emit("surface");
            break;
        case Step::Dump:
            emit(std::string("dump ") + kDumpFile);
            break;
        case Step::Screenshot:
            emit(std::string("screenshot ") + kScreenshotFile);
            break;
        }
    }

    SoakRandom r_;
    const TargetPool& pool_;
    std::vector<std::string> out_;
    std::array<Finger, kTracked> fingers_{};
    bool background_ = false;
};

} // namespace

std::vector<std::string> generateSession(const SessionSpec& spec, const TargetPool& pool) {
    return Generator(spec, pool).run(spec.events);
}

std::int64_t scriptFrames(const std::vector<std::string>& lines, std::string* error) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const sim::ScriptParse parsed = sim::parseScript(text);
    if (!parsed.ok()) {
        if (error) *error = parsed.error;
        return -1;
    }
    std::int64_t frames = 0;
    for (const sim::ScriptCommand& c : parsed.commands) {
        if (c.op == sim::ScriptCommand::Op::Frames) frames += c.frames;
        if (c.op == sim::ScriptCommand::Op::Tap) frames += 1;
        if (c.op == sim::ScriptCommand::Op::Drag) frames += c.frames + 1;
    }
    return frames;
}

} // namespace chores::soak
