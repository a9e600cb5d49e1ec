// The fruit-cutting level's own pictures: fruit cut in two, the bomb's
// blast frame by frame, the juice splashed where a fruit is cut, and the
// swipe trail's ribbon.
// Cairo's y runs down; "up" below means towards the top of the picture.
#include "tools/assets/Painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace tools {

namespace {

using colours::white;

constexpr double kTurn = 2 * std::numbers::pi;

// A fixed "random" number in 0..1 for (i, salt): the same picture every run.
double jitter(int i, int salt) {
    const double v = std::sin(i * 12.9898 + salt * 78.233) * 43758.5453;
    return v - std::floor(v);
}

// A closed outline through `n` points around (x, y), each at its own
// radius, joined by smooth curves: a blob, a cloud or a splat.
void blob(Pen& p, double x, double y, int n, double radius, double ragged, int salt) {
    const auto at = [&](int i, double& px, double& py) {
        const double ang = i * kTurn / n;
        const double r = radius * (1 - ragged + ragged * 2 * jitter(i % n, salt));
        px = x + std::cos(ang) * r;
        py = y + std::sin(ang) * r;
    };
    double x0 = 0, y0 = 0;
    at(0, x0, y0);
    p.moveTo(x0, y0);
    for (int i = 0; i < n; ++i) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        at(i, ax, ay);
        at(i + 1, bx, by);
        // Bulge each curve outwards past the chord between two points.
        const double mid = (i + 0.5) * kTurn / n;
        const double out = radius * 0.35;
        p.curveTo(ax + std::cos(mid) * out * 0.5, ay + std::sin(mid) * out * 0.5,
                  bx + std::cos(mid) * out * 0.5, by + std::sin(mid) * out * 0.5, bx, by);
    }
    p.close();
}

// A spiky burst with tips of uneven length, like a comic's "boom".
void burst(Pen& p, double x, double y, int tips, double outer, double inner, double turnDeg, int salt) {
    const double turn = turnDeg * std::numbers::pi / 180;
    for (int i = 0; i < tips * 2; ++i) {
        const double ang = turn + i * kTurn / (tips * 2) - std::numbers::pi / 2;
        const double r = i % 2 ? inner : outer * (0.7 + 0.3 * jitter(i, salt));
        const double px = x + std::cos(ang) * r, py = y + std::sin(ang) * r;
        if (i == 0)
            p.moveTo(px, py);
        else
            p.lineTo(px, py);
    }
    p.close();
}

// The blast, frame k of 14 (0.2 s each): a white flash where the bomb
// was, a fireball with a "BOOM!" that bursts out with the bomb's shell
// flying off in bits, then a smoke cloud that thins out to nothing by the
// last frame, which stays on the board under the level-complete panel.
//   k   1      2..6                     7..9               10..14
//       flash  fireball, BOOM!, shell   fireball in smoke  smoke drifts up and fades
void paintBlast(Art& a) {
    Pen& p = a.pen;
    const int k = std::clamp(static_cast<int>(a.number(0, 1)), 1, 14);
    const double x = p.cx(), y = p.cy(), full = p.side() * 0.46;
    const Rgb red{0.85, 0.12, 0.05}, orange{1.0, 0.5, 0.05}, yellow{1.0, 0.9, 0.3};
    const Rgb smoke{0.3, 0.28, 0.27};
    const Rgb shell{0.12, 0.12, 0.15};

    if (k == 1) {
        p.circle(x, y, full * 0.55);
        p.fillRadial(x, y, full * 0.55, white, 1, yellow, 0);
        for (int i = 0; i < 8; ++i) {
            const double ang = i * kTurn / 8;
            p.line(x + std::cos(ang) * full * 0.25, y + std::sin(ang) * full * 0.25,
                   x + std::cos(ang) * full * 0.7, y + std::sin(ang) * full * 0.7, yellow, 4);
        }
        return;
    }

    // Smoke: puffs around the middle and one over it, growing, rising and
    // thinning out, all inside the picture.
    if (k >= 5) {
        const double thin = k <= 9 ? 0.85 : std::max(0.0, 0.85 * (14 - k) / 5.0);
        const double spread = full * (0.3 + 0.025 * (k - 5));
        const double rise = k >= 10 ? full * 0.04 * (k - 9) : 0;
        const double puff = full * (0.22 + 0.01 * (k - 5));
        for (int i = 0; i <= 9; ++i) {
            const double ang = i * kTurn / 9 + 0.3;
            const double d = i == 9 ? 0 : spread;
            const double px = x + std::cos(ang) * d, py = y + std::sin(ang) * d * 0.8 - rise;
            blob(p, px, py, 7, puff * (0.85 + 0.3 * jitter(i, k)), 0.25, i + 3 * k);
            p.fill(smoke.lighter(0.15 * jitter(i, 7)), thin);
        }
        if (k >= 10) return;
    }

    // The fireball: full by frame 4, fading into the smoke from frame 7.
    const double grow = std::min(1.0, 0.45 + 0.18 * (k - 1));
    const double cool = k <= 6 ? 1.0 : std::max(0.0, 1.0 - 0.28 * (k - 6));
    const double r = full * grow * (k <= 6 ? 1.0 : 0.9);
    burst(p, x, y, 11, r, r * 0.62, k * 7.0, 1);
    p.fill(red, cool);
    burst(p, x, y, 9, r * 0.78, r * 0.48, k * 11.0 + 10, 2);
    p.fill(orange, cool);
    blob(p, x, y, 8, r * 0.36, 0.2, 5);
    p.fill(yellow, cool);

    // Bits of the bomb's black shell flying out.
    if (k <= 6) {
        for (int i = 0; i < 7; ++i) {
            const double ang = i * kTurn / 7 + 0.4;
            const double d = full * (0.4 + 0.08 * k);
            const double px = x + std::cos(ang) * d, py = y + std::sin(ang) * d;
            const double s = full * 0.07;
            p.polygon({{px - s, py - s * 0.6},
                       {px + s * 0.8, py - s},
                       {px + s, py + s * 0.7},
                       {px - s * 0.5, py + s}});
            p.fill(shell);
        }
    }

    if (k >= 2 && k <= 6) p.text("BOOM!", x, y, r * 1.3, r * 0.5, yellow, red.darker(0.4));
}

// One half of a cut fruit, in a space whose origin is the middle of the
// cut face and whose x runs away from it into the half (the caller mirrors
// the left half): rind, then the flesh with what shows inside each kind.
void fruitHalf(Pen& p, const std::string& kind, double r, Rgb rind) {
    const double line = std::fmax(1.5, r * 0.06);
    const Rgb edge = rind.darker(0.5);
    const bool juicy = kind == "orange" || kind == "lemon";
    const Rgb flesh = kind == "pineapple" ? Rgb{1.0, 0.9, 0.4}
                      : kind == "apple"   ? Rgb{1.0, 0.96, 0.8}
                      : juicy             ? rind.lighter(0.4)
                                          : rind.lighter(0.35);
    const double inner = kind == "pineapple" ? r * 0.8 : r * 0.86;
    p.arc(0, 0, r, -90, 90);
    p.close();
    p.fillStroke(rind, edge, line);
    if (kind == "pineapple") { // the rind's diamonds
        for (int i = 0; i < 5; ++i) {
            const double ang = (-72 + i * 36) * std::numbers::pi / 180;
            p.circle(std::cos(ang) * r * 0.9, std::sin(ang) * r * 0.9, r * 0.05);
            p.fill(edge);
        }
    }
    p.arc(0, 0, inner, -90, 90);
    p.close();
    p.fill(flesh);
    if (juicy) { // segments from the middle, with a pale pith between them
        for (int i = 0; i < 5; ++i) {
            const double ang = (-72 + i * 36) * std::numbers::pi / 180;
            p.line(0, 0, std::cos(ang) * inner, std::sin(ang) * inner, white, line * 0.9, 0.8);
        }
        p.circle(0, 0, r * 0.14);
        p.fill(white, 0.85);
    } else if (kind == "pineapple") { // fibres and the pale core along the cut
        for (int i = 0; i < 6; ++i) {
            const double ang = (-75 + i * 30) * std::numbers::pi / 180;
            p.line(std::cos(ang) * r * 0.25, std::sin(ang) * r * 0.25, std::cos(ang) * inner * 0.95,
                   std::sin(ang) * inner * 0.95, flesh.darker(0.15), line * 0.6);
        }
        p.rect(0, -r * 0.7, r * 0.22, r * 1.4);
        p.fill(flesh.lighter(0.45));
    } else if (kind == "peach") { // the stone
        p.ellipse(0, 0, r * 0.3, r * 0.42);
        p.fillStroke(Rgb{0.55, 0.3, 0.15}, Rgb{0.35, 0.18, 0.08}, line);
    } else if (kind == "apple") { // the core and its seeds
        p.ellipse(r * 0.05, 0, r * 0.22, r * 0.36);
        p.fill(flesh.darker(0.1));
        for (int i = -1; i <= 1; i += 2) {
            p.ellipse(r * 0.14, i * r * 0.14, r * 0.06, r * 0.1);
            p.fill(Rgb{0.35, 0.2, 0.1});
        }
    }
    p.arc(0, 0, inner * 0.75, -60, -20); // a wet shine
    p.stroke(white, line, 0.55);
}

// A fruit cut in two: the halves drift apart and tilt away from each
// other, their cut faces shown, with a few drops of juice in the gap.
// arg 0 is the fruit's kind (orange, lemon, pineapple, peach, apple).
void paintHalves(Art& a) {
    Pen& p = a.pen;
    const std::string kind = a.arg(0, "orange");
    const double r = std::fmin(p.w() * 0.3, p.h() * 0.4);
    const double gap = p.w() * 0.12; // from the middle to each cut face
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.translate(p.cx() + side * gap, p.cy() + side * p.h() * 0.03);
        p.rotate(side * 16);
        p.scale(side, 1);
        fruitHalf(p, kind, r, a.colour);
        p.restore();
    }
    const Rgb juice = kind == "apple" ? Rgb{1.0, 0.93, 0.6} : a.colour.lighter(0.2);
    for (int i = 0; i < 4; ++i) {
        p.circle(p.cx() + (jitter(i, 9) - 0.5) * gap * 0.5, p.h() * (0.2 + 0.2 * i),
                 std::fmax(1.5, r * 0.07));
        p.fill(juice, 0.9);
    }
}

// Juice splashed on the board where a fruit was cut: a ragged splat with
// drops thrown out around it, in the fruit's colour.
void paintSplat(Art& a) {
    // See-through: the splash lands over the cut halves, which must show.
    constexpr double kJuice = 0.62;
    Pen& p = a.pen;
    // The farthest drop ends 1.92 r from the middle: r leaves it inside.
    const double x = p.cx(), y = p.cy(), r = p.side() * 0.25;
    const Rgb c = a.colour;
    blob(p, x, y, 11, r, 0.3, 1);
    p.fill(c, kJuice);
    for (int i = 0; i < 7; ++i) { // streaks running out of the splat
        const double ang = i * kTurn / 7 + 0.5 * jitter(i, 2);
        const double len = r * (1.3 + 0.3 * jitter(i, 3));
        const double w = r * (0.12 + 0.06 * jitter(i, 4));
        const double ex = x + std::cos(ang) * len, ey = y + std::sin(ang) * len;
        p.line(x + std::cos(ang) * r * 0.6, y + std::sin(ang) * r * 0.6, ex, ey, c, w * 1.6, kJuice);
        p.circle(ex, ey, w * 1.1);
        p.fill(c, kJuice);
    }
    for (int i = 0; i < 9; ++i) { // loose drops
        const double ang = i * kTurn / 9 + 0.2;
        const double d = r * (1.5 + 0.3 * jitter(i, 5));
        p.circle(x + std::cos(ang) * d, y + std::sin(ang) * d, r * (0.06 + 0.06 * jitter(i, 6)));
        p.fill(c, kJuice);
    }
    blob(p, x - r * 0.25, y - r * 0.25, 7, r * 0.28, 0.3, 8);
    p.fill(c.lighter(0.35), kJuice * 0.6);
}

// The swipe trail's ribbon image: white, so the trail's colour shows;
// solid in the middle and soft at both edges across its width (the
// ribbon's cross-section), the same all along its height (its length: the
// trail fades with age on its own).
void paintTrail(Art& a) {
    Pen& p = a.pen;
    const int columns = static_cast<int>(p.w());
    for (int col = 0; col < columns; ++col) {
        const double u = (col + 0.5) / p.w() * 2 - 1;
        p.rect(col, 0, 1, p.h());
        p.fill(white, std::clamp(1.6 * (1 - u * u), 0.0, 1.0));
    }
}

const PainterRow kRows[] = {
    {"blast", paintBlast},
    {"halves", paintHalves},
    {"splat", paintSplat},
    {"trail", paintTrail},
};

} // namespace

std::span<const PainterRow> fruitPainters() {
    return kRows;
}

} // namespace tools
