// Buttons, pointers, stamps, stars and the other small pieces of the
// screens' chrome.
#include "tools/assets/Painters.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace tools {

namespace {

using colours::ink;
using colours::white;

// A white glyph with a dark edge, centred on (x, y) in a box of side s.
void glyph(Pen& p, const std::string& icon, double x, double y, double s) {
    const double lw = s * 0.07;
    const Rgb edge = ink;
    auto shape = [&](Rgb c = white) { p.fillStroke(c, edge, lw); };
    if (icon == "play") {
        p.polygon({{x - s * 0.3, y - s * 0.4}, {x + s * 0.42, y}, {x - s * 0.3, y + s * 0.4}});
        shape();
    } else if (icon == "pause") {
        p.roundRect(x - s * 0.34, y - s * 0.38, s * 0.24, s * 0.76, s * 0.06);
        shape();
        p.roundRect(x + s * 0.1, y - s * 0.38, s * 0.24, s * 0.76, s * 0.06);
        shape();
    } else if (icon == "close") {
        for (int k = 0; k < 2; ++k) {
            p.save();
            p.translate(x, y);
            p.rotate(k ? 45 : -45);
            p.roundRect(-s * 0.42, -s * 0.1, s * 0.84, s * 0.2, s * 0.08);
            shape();
            p.restore();
        }
    } else if (icon == "home") {
        p.polygon({{x - s * 0.45, y - s * 0.02}, {x, y - s * 0.45}, {x + s * 0.45, y - s * 0.02}});
        shape();
        p.rect(x - s * 0.3, y - s * 0.05, s * 0.6, s * 0.45);
        shape();
        p.rect(x - s * 0.08, y + s * 0.12, s * 0.16, s * 0.28);
        shape(colours::red);
    } else if (icon == "soundon" || icon == "soundoff") {
        p.polygon({{x - s * 0.42, y - s * 0.14},
                   {x - s * 0.22, y - s * 0.14},
                   {x, y - s * 0.38},
                   {x, y + s * 0.38},
                   {x - s * 0.22, y + s * 0.14},
                   {x - s * 0.42, y + s * 0.14}});
        shape();
        if (icon == "soundon") {
            for (int k = 1; k <= 2; ++k) {
                p.arc(x + s * 0.02, y, s * (0.16 + 0.16 * k), -45, 45);
                p.stroke(edge, lw * 2.6);
                p.arc(x + s * 0.02, y, s * (0.16 + 0.16 * k), -45, 45);
                p.stroke(white, lw * 1.2);
            }
        } else {
            p.line(x + s * 0.12, y - s * 0.18, x + s * 0.45, y + s * 0.18, edge, lw * 2.8);
            p.line(x + s * 0.12, y + s * 0.18, x + s * 0.45, y - s * 0.18, edge, lw * 2.8);
            p.line(x + s * 0.12, y - s * 0.18, x + s * 0.45, y + s * 0.18, colours::red, lw * 1.4);
            p.line(x + s * 0.12, y + s * 0.18, x + s * 0.45, y - s * 0.18, colours::red, lw * 1.4);
        }
    } else if (icon == "next" || icon == "back") {
        const double d = icon == "next" ? 1 : -1;
        p.polygon({{x - d * s * 0.42, y - s * 0.12},
                   {x + d * s * 0.02, y - s * 0.12},
                   {x + d * s * 0.02, y - s * 0.36},
                   {x + d * s * 0.44, y},
                   {x + d * s * 0.02, y + s * 0.36},
                   {x + d * s * 0.02, y + s * 0.12},
                   {x - d * s * 0.42, y + s * 0.12}});
        shape();
    } else if (icon == "share") {
        const double r = s * 0.12;
        const double pts[3][2] = {
            {x + s * 0.28, y - s * 0.3}, {x - s * 0.28, y}, {x + s * 0.28, y + s * 0.3}};
        p.line(pts[0][0], pts[0][1], pts[1][0], pts[1][1], edge, lw * 3);
        p.line(pts[2][0], pts[2][1], pts[1][0], pts[1][1], edge, lw * 3);
        p.line(pts[0][0], pts[0][1], pts[1][0], pts[1][1], white, lw * 1.4);
        p.line(pts[2][0], pts[2][1], pts[1][0], pts[1][1], white, lw * 1.4);
        for (const auto& q : pts) {
            p.circle(q[0], q[1], r);
            shape();
        }
    } else if (icon == "menu") {
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                p.roundRect(x - s * 0.38 + i * s * 0.42, y - s * 0.38 + j * s * 0.42, s * 0.34, s * 0.34,
                            s * 0.06);
                shape();
            }
    } else if (icon == "restart") {
        p.arc(x, y, s * 0.3, -60, 230);
        p.stroke(edge, lw * 3.4);
        p.arc(x, y, s * 0.3, -60, 230);
        p.stroke(white, lw * 1.8);
        const double ax = x + s * 0.3 * std::cos(-60 * std::numbers::pi / 180),
                     ay = y + s * 0.3 * std::sin(-60 * std::numbers::pi / 180);
        p.polygon(
            {{ax - s * 0.2, ay - s * 0.06}, {ax + s * 0.14, ay - s * 0.14}, {ax + s * 0.04, ay + s * 0.2}});
        shape();
    } else if (icon == "book") {
        p.polygon(
            {{x, y - s * 0.25}, {x - s * 0.44, y - s * 0.36}, {x - s * 0.44, y + s * 0.3}, {x, y + s * 0.4}});
        shape();
        p.polygon(
            {{x, y - s * 0.25}, {x + s * 0.44, y - s * 0.36}, {x + s * 0.44, y + s * 0.3}, {x, y + s * 0.4}});
        shape();
        for (int k = 0; k < 3; ++k) {
            p.line(x - s * 0.34, y - s * 0.14 + k * s * 0.14, x - s * 0.08, y - s * 0.08 + k * s * 0.14, edge,
                   lw * 0.6);
            p.line(x + s * 0.08, y - s * 0.08 + k * s * 0.14, x + s * 0.34, y - s * 0.14 + k * s * 0.14, edge,
                   lw * 0.6);
        }
    } else if (icon == "vacuum") {
        p.roundRect(x - s * 0.42, y + s * 0.02, s * 0.5, s * 0.34, s * 0.12);
        shape(Rgb{0.95, 0.35, 0.3});
        p.circle(x - s * 0.3, y + s * 0.38, s * 0.08);
        shape(ink);
        p.moveTo(x - s * 0.1, y + s * 0.06);
        p.curveTo(x + s * 0.05, y - s * 0.4, x + s * 0.3, y - s * 0.2, x + s * 0.34, y + s * 0.3);
        p.stroke(edge, lw * 2.4);
        p.roundRect(x + s * 0.2, y + s * 0.28, s * 0.26, s * 0.1, s * 0.04);
        shape();
    } else if (icon == "roller") {
        p.roundRect(x - s * 0.4, y - s * 0.42, s * 0.7, s * 0.26, s * 0.1);
        shape(Rgb{0.35, 0.6, 0.95});
        p.moveTo(x + s * 0.3, y - s * 0.29);
        p.lineTo(x + s * 0.42, y - s * 0.29);
        p.lineTo(x + s * 0.42, y - s * 0.05);
        p.lineTo(x, y - s * 0.05);
        p.lineTo(x, y + s * 0.12);
        p.stroke(edge, lw * 1.6);
        p.roundRect(x - s * 0.07, y + s * 0.1, s * 0.14, s * 0.34, s * 0.05);
        shape(Rgb{0.9, 0.6, 0.2});
    } else if (icon == "sponge") {
        p.roundRect(x - s * 0.4, y - s * 0.24, s * 0.8, s * 0.5, s * 0.12);
        shape(Rgb{1.0, 0.85, 0.25});
        for (int k = 0; k < 5; ++k) {
            p.circle(x - s * 0.25 + (k % 3) * s * 0.22, y - s * 0.08 + (k / 3) * s * 0.2, s * 0.05);
            p.fill(Rgb{0.85, 0.6, 0.1});
        }
        p.circle(x + s * 0.3, y - s * 0.34, s * 0.1);
        shape(Rgb{0.7, 0.9, 1.0});
    } else if (icon == "mop") {
        p.line(x + s * 0.3, y - s * 0.45, x - s * 0.05, y + s * 0.12, edge, lw * 3);
        p.line(x + s * 0.3, y - s * 0.45, x - s * 0.05, y + s * 0.12, Rgb{0.8, 0.55, 0.3}, lw * 1.5);
        p.roundRect(x - s * 0.4, y + s * 0.1, s * 0.6, s * 0.18, s * 0.06);
        shape(Rgb{0.3, 0.75, 0.95});
        for (int k = 0; k < 5; ++k)
            p.line(x - s * 0.35 + k * s * 0.12, y + s * 0.3, x - s * 0.37 + k * s * 0.12, y + s * 0.42, edge,
                   lw);
        p.circle(x - s * 0.3, y - s * 0.25, s * 0.09);
        shape(Rgb{0.55, 0.85, 1.0});
    } else {
        p.circle(x, y, s * 0.3);
        shape();
    }
}

// A round glossy button in the row's colour with its icon and a small word.
void paintButton(Art& a) {
    Pen& p = a.pen;
    const double r = (p.side() / 2 - 2) / 1.06; // the drop shadow reaches 1.06 r down
    const double x = p.cx(), y = p.cy();
    p.circle(x, y + r * 0.06, r);
    p.fill(colours::black, 0.25); // drop shadow
    p.circle(x, y, r * 0.97);
    p.fillRadial(x - r * 0.3, y - r * 0.35, r * 1.3, a.colour.lighter(0.35), 1, a.colour.darker(0.15), 1);
    p.circle(x, y, r * 0.97);
    p.stroke(a.colour.darker(0.45), std::fmax(2, r * 0.08));
    p.ellipse(x, y - r * 0.5, r * 0.6, r * 0.28);
    p.fill(white, 0.25);
    const bool words = !a.label().empty() && p.side() >= 96;
    glyph(p, a.arg(0), x, words ? y - r * 0.12 : y, r * (words ? 1.05 : 1.25));
    if (words) p.text(a.label(), x, y + r * 0.62, r * 1.3, r * 0.3, white, ink);
}

// The home screen's sound switch: a little radio set with a grille where
// the speaker sits.
void paintRadio(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.roundRect(w * 0.28, h * 0.045, w * 0.44, h * 0.2, h * 0.08);
    p.stroke(ink, h * 0.05);
    p.roundRect(w * 0.04, h * 0.14, w * 0.92, h * 0.8, h * 0.12);
    p.fillStroke(a.colour, a.colour.darker(0.5), h * 0.03);
    p.roundRect(w * 0.22, h * 0.2, w * 0.56, h * 0.66, h * 0.1);
    p.fill(a.colour.darker(0.35));
    for (int side = 0; side < 2; ++side) {
        const double kx = side ? w * 0.88 : w * 0.12;
        p.circle(kx, h * 0.45, w * 0.05);
        p.fillStroke(colours::gold, ink, 2);
        p.circle(kx, h * 0.68, w * 0.04);
        p.fillStroke(white, ink, 2);
    }
    p.text(a.label(), w / 2, h * 0.92, w * 0.5, h * 0.12, white, ink);
}

void paintSpeaker(Art& a) {
    Pen& p = a.pen;
    const double x = p.cx(), y = p.cy(), r = p.side() * 0.46;
    p.circle(x, y, r);
    p.fillStroke(a.colour.darker(0.3), ink, r * 0.06);
    p.circle(x, y, r * 0.72);
    p.fillRadial(x, y, r * 0.72, a.colour.lighter(0.4), 1, a.colour.darker(0.5), 1);
    p.circle(x, y, r * 0.26);
    p.fillStroke(a.colour.lighter(0.5), ink, r * 0.05);
    p.circle(x - r * 0.08, y - r * 0.08, r * 0.08);
    p.fill(white, 0.8);
}

// Sound waves, frame k of 8: the arcs grow one at a time, twice over, so
// the animation reads as pulsing sound.
void paintWave(Art& a) {
    Pen& p = a.pen;
    const int k = static_cast<int>(a.number(0, 1));
    const int shown = (k - 1) % 4 + 1;
    const double x0 = p.w() * 0.05, y = p.cy();
    // The outer arc's ends (50 degrees up and down) stay inside the image.
    const double step =
        std::fmin(p.w() * 0.28, (p.h() / 2 - p.w() * 0.07 - 2) / (3 * std::sin(50 * std::numbers::pi / 180)));
    for (int i = 1; i <= 3; ++i) {
        const double r = step * i;
        const bool on = i <= shown && shown < 4 ? true : (shown == 4 && i != 1);
        p.arc(x0, y, r, -50, 50);
        p.stroke(ink, p.w() * 0.13, on ? 1 : 0.15);
        p.arc(x0, y, r, -50, 50);
        p.stroke(i % 2 ? a.colour : a.colour.lighter(0.4), p.w() * 0.08, on ? 1 : 0.15);
    }
}

// ---- the level-complete panel --------------------------------------------
// The blank panel "labelcomp_blank.png" is added after the title
// "labelcomp_level.png" at the same z-order, so it is drawn over it. The two
// are one board in two pieces: the panel is the board's lower part, open at
// the top, and the title is its upper part with the words, running on down
// behind the panel. The panel (680 x 440) is centred on the panel point P
// (design (512, 344); the cleaning level's 334 moves everything alike); the
// title (680 x 520) is centred 60 under P in the supermarket and recycling
// levels and on P in the other two, so its plate shows 125 or 185 points
// above the panel's open edge.
constexpr double kOpenEdge = 75; // design points above P

// A framed board across the image between rows `top` and `bottom`. An open
// edge has neither frame nor corners: the board runs on past it and is cut
// there, so two pictures meet in one board. `shadow` drops a shadow that
// far under it.
void board(Pen& p, Rgb c, double top, double bottom, bool openTop, bool openBottom, double shadow = 0) {
    const double m = 6, r = 34, lw = 7, inset = 20, run = r * 2 + inset;
    const double y0 = openTop ? top - run : top + m, y1 = openBottom ? bottom + run : bottom - m - shadow;
    p.save();
    p.rect(0, top, p.w(), bottom - top);
    p.clip();
    if (shadow > 0) {
        p.roundRect(m, y0 + shadow, p.w() - 2 * m, y1 - y0, r);
        p.fill(colours::black, 0.25);
    }
    p.roundRect(m, y0, p.w() - 2 * m, y1 - y0, r);
    p.fillStroke(c, c.darker(0.45), lw);
    p.roundRect(inset, y0 + inset - m, p.w() - 2 * inset, y1 - y0 - 2 * (inset - m), r * 0.6);
    p.fill(c.lighter(0.65));
    p.restore();
    for (int side = 0; side < 2; ++side) { // screws in the closed corners
        const double x = side ? p.w() - m - r * 0.55 : m + r * 0.55;
        if (!openTop) {
            p.circle(x, y0 + r * 0.55, 5);
            p.fillStroke(colours::grey, ink, 1);
        }
        if (!openBottom) {
            p.circle(x, y1 - r * 0.55, 5);
            p.fillStroke(colours::grey, ink, 1);
        }
    }
}

// The panel: the board's lower part, with an empty star in each place a
// star lands, so two stars read as two of three. Stars stand 17 under P at
// x 305 and 719 (705 in fruit cutting: the third slot sits between) and 8
// over P at x 511, turned 10 degrees; the star picture (100 across) draws
// its star 3 under its centre, 46 to a tip, and the hollows (33) stay
// under it, also 7 off.
void paintCompletePanel(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    board(p, a.colour, h / 2 - kOpenEdge, h, true, false, 5);
    struct Slot {
        double dx, dy, turn; // design points from P (y up), degrees
    };
    const Slot slots[] = {{-207, -17, 0}, {-1, 8, 10}, {200, -17, 0}};
    const Rgb hollow = a.colour.lighter(0.65).darker(0.14);
    for (const Slot& s : slots) {
        const double x = w / 2 + s.dx, y = h / 2 - s.dy + 3;
        p.star(x, y, 33, 16, 5, s.turn);
        p.fill(hollow);
        p.star(x, y, 33, 16, 5, s.turn);
        p.stroke(a.colour.darker(0.35), 2, 0.6);
    }
}

// The title: the board's upper part with a ribbon and the words, read in
// the 125 rows the panel leaves clear in the supermarket and recycling
// levels (185 in the others); the plate runs on 50 rows further, behind
// the panel.
void paintCompleteTitle(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    board(p, a.colour, 0, h / 2 - kOpenEdge + 50, false, true);
    const Rgb ribbon = colours::red;
    for (int side = -1; side <= 1; side += 2) { // the ribbon's notched ends
        const double x0 = w / 2 + side * (w / 2 - 34), x1 = w / 2 + side * (w / 2 - 100);
        p.polygon({{x1, 44}, {x0, 44}, {x0 - side * 14, 74}, {x0, 104}, {x1, 104}});
        p.fillStroke(ribbon.darker(0.3), ink, 3);
    }
    p.roundRect(76, 22, w - 152, 72, 14);
    p.fillStroke(ribbon, ink, 3);
    p.text(a.label(), w / 2, 58, w - 200, 48, white, ink);
}

void paintStar(Art& a) {
    Pen& p = a.pen;
    const double x = p.cx(), y = p.cy() + p.side() * 0.03, r = p.side() * 0.48;
    p.star(x, y + r * 0.05, r, r * 0.48);
    p.fill(colours::black, 0.2);
    p.star(x, y, r * 0.95, r * 0.46);
    p.fillRadial(x - r * 0.2, y - r * 0.3, r * 1.2, a.colour.lighter(0.5), 1, a.colour.darker(0.15), 1);
    p.star(x, y, r * 0.95, r * 0.46);
    p.stroke(a.colour.darker(0.5), r * 0.06);
    p.star(x - r * 0.12, y - r * 0.14, r * 0.35, r * 0.16);
    p.fill(white, 0.45);
}

// A cartoon hand whose index finger points straight down: the fingertip is
// the bottom middle of the image, so code that turns the sprite turns the
// pointing direction with it.
void paintHand(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), lw = std::fmax(2, w * 0.04);
    const Rgb skin = a.colour, edge = skin.darker(0.55);
    p.roundRect(w * 0.2, h * 0.035, w * 0.6, h * 0.13, w * 0.05); // cuff
    p.fillStroke(colours::blue, ink, lw);
    p.roundRect(w * 0.12, h * 0.12, w * 0.76, h * 0.42, w * 0.2); // fist
    p.fillStroke(skin, edge, lw);
    for (int k = 0; k < 3; ++k) {
        const double fx = w * (0.22 + 0.14 * k);
        p.roundRect(fx, h * 0.38, w * 0.14, h * 0.2, w * 0.07); // curled fingers
        p.fillStroke(skin, edge, lw * 0.8);
    }
    p.roundRect(w * 0.6, h * 0.34, w * 0.18, h * 0.62, w * 0.09); // index finger
    p.fillStroke(skin, edge, lw);
    p.ellipse(w * 0.69, h * 0.9, w * 0.05, h * 0.025); // nail
    p.fill(white, 0.7);
    p.roundRect(w * 0.045, h * 0.2, w * 0.18, h * 0.14, w * 0.07); // thumb
    p.fillStroke(skin, edge, lw * 0.8);
}

void paintArrow(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.polygon({{w * 0.03, h * 0.5},
               {w * 0.42, h * 0.05},
               {w * 0.42, h * 0.3},
               {w * 0.97, h * 0.3},
               {w * 0.97, h * 0.7},
               {w * 0.42, h * 0.7},
               {w * 0.42, h * 0.95}});
    p.fillStroke(a.colour, a.colour.darker(0.5), std::fmax(2, h * 0.05));
    p.text(a.label(), w * 0.66, h * 0.5, w * 0.52, h * 0.3, white, ink);
}

void paintTick(Art& a) {
    Pen& p = a.pen;
    const double s = p.side();
    for (const auto& [colour, width] : {std::pair{ink, 0.2}, std::pair{a.colour, 0.12}}) {
        p.moveTo(s * 0.15, s * 0.55);
        p.lineTo(s * 0.4, s * 0.8);
        p.lineTo(s * 0.85, s * 0.2);
        p.stroke(colour, s * width);
    }
}

// An ink imprint of a rubber stamp: a double ring (or box) with a word.
void paintImprint(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), lw = std::fmax(2, p.side() * 0.06);
    const double turn = a.number(1, -8), c = std::abs(std::cos(turn * std::numbers::pi / 180)),
                 s = std::abs(std::sin(turn * std::numbers::pi / 180));
    const bool box = a.arg(0) == "box";
    // Half the turned shape's width and height, so it is shrunk to stay inside.
    const double bx = w * 0.44, by = box ? h * 0.4 : h * 0.42;
    const double hx = box ? bx * c + by * s : std::hypot(bx * c, by * s);
    const double hy = box ? bx * s + by * c : std::hypot(bx * s, by * c);
    const double fit = std::fmin(1.0, std::fmin((w / 2 - lw) / hx, (h / 2 - lw) / hy));
    p.save();
    p.translate(w / 2, h / 2);
    p.rotate(turn);
    p.scale(fit, fit);
    if (box) {
        p.roundRect(-w * 0.44, -h * 0.4, w * 0.88, h * 0.8, h * 0.12);
        p.stroke(a.colour, lw);
        p.roundRect(-w * 0.39, -h * 0.3, w * 0.78, h * 0.6, h * 0.08);
        p.stroke(a.colour, lw * 0.5);
    } else {
        p.ellipse(0, 0, w * 0.44, h * 0.42);
        p.stroke(a.colour, lw);
        p.ellipse(0, 0, w * 0.36, h * 0.33);
        p.stroke(a.colour, lw * 0.5);
    }
    p.text(a.label(), 0, 0, w * 0.64, h * 0.42, a.colour);
    p.restore();
}

// A rubber stamp seen from the side: knob on top, rubber face below.
void paintStamp(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), lw = std::fmax(2, w * 0.03);
    p.circle(w / 2, h * 0.17, w * 0.155);
    p.fillStroke(a.colour, ink, lw);
    p.roundRect(w * 0.42, h * 0.22, w * 0.16, h * 0.3, w * 0.04);
    p.fillStroke(a.colour.darker(0.25), ink, lw);
    p.roundRect(w * 0.1, h * 0.5, w * 0.8, h * 0.3, w * 0.06);
    p.fillStroke(Rgb{0.75, 0.5, 0.25}, ink, lw);
    p.rect(w * 0.14, h * 0.8, w * 0.72, h * 0.14);
    p.fillStroke(colours::red, ink, lw);
    p.text(a.label(), w / 2, h * 0.65, w * 0.7, h * 0.18, white, ink);
}

void paintCoin(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    const double rx = w * 0.45, ry = h * 0.32, thick = h * 0.16;
    p.ellipse(w / 2, h / 2 + thick / 2, rx, ry);
    p.fillStroke(a.colour.darker(0.3), ink, 1.5);
    p.rect(w / 2 - rx, h / 2 - thick / 2, rx * 2, thick);
    p.fill(a.colour.darker(0.3));
    p.ellipse(w / 2, h / 2 - thick / 2, rx, ry);
    p.fillStroke(a.colour, ink, 1.5);
    p.ellipse(w / 2, h / 2 - thick / 2, rx * 0.7, ry * 0.62);
    p.stroke(a.colour.darker(0.25), 1.5);
    p.text("1", w / 2, h / 2 - thick / 2, rx, ry * 1.1, a.colour.darker(0.4));
}

// The joystick: a ring with four arrows (base) or a ball (knob). The game
// steers within half the base's width; the ring is drawn just inside that.
void paintJoystick(Art& a) {
    Pen& p = a.pen;
    const double x = p.cx(), y = p.cy(), ring = std::fmax(2, p.side() * 0.025);
    const double r = p.side() / 2 - ring / 2 - 1.5;
    if (a.arg(0) == "knob") {
        p.circle(x, y + r * 0.08, r * 0.92);
        p.fill(colours::black, 0.3);
        p.circle(x, y, r * 0.9);
        p.fillRadial(x - r * 0.3, y - r * 0.3, r * 1.4, a.colour.lighter(0.5), 1, a.colour.darker(0.3), 1);
        p.circle(x, y, r * 0.9);
        p.stroke(ink, std::fmax(2, r * 0.08));
        return;
    }
    p.circle(x, y, r);
    p.fill(a.colour.darker(0.2), 0.65);
    p.circle(x, y, r);
    p.stroke(ink, ring);
    p.circle(x, y, r * 0.55);
    p.fill(a.colour.lighter(0.4), 0.5);
    for (int k = 0; k < 4; ++k) {
        p.save();
        p.translate(x, y);
        p.rotate(90.0 * k);
        p.polygon({{0, -r * 0.95}, {r * 0.2, -r * 0.7}, {-r * 0.2, -r * 0.7}});
        p.fillStroke(white, ink, 1.5);
        p.restore();
    }
}

// "Icon.png": the drop zones of the bins and the trolley are this image's
// box at a scale, and the cleaning level shows it over its bin, so it looks
// like a target to drop things on.
void paintTarget(Art& a) {
    Pen& p = a.pen;
    const double s = p.side(), x = p.cx(), y = p.cy();
    p.roundRect(3, 3, p.w() - 6, p.h() - 6, s * 0.2);
    p.fillStroke(a.colour, a.colour.darker(0.5), std::fmax(2, s * 0.05), 0.8);
    p.polygon({{x - s * 0.22, y - s * 0.12}, {x + s * 0.22, y - s * 0.12}, {x, y + s * 0.26}});
    p.fillStroke(white, ink, 1.5);
    p.rect(x - s * 0.08, y - s * 0.34, s * 0.16, s * 0.24);
    p.fill(white);
}

// White particle images: the particle files tint them.
void paintParticle(Art& a) {
    Pen& p = a.pen;
    const double x = p.cx(), y = p.cy(), r = p.side() / 2 - 1;
    const std::string shape = a.arg(0);
    if (shape == "star") {
        p.circle(x, y, r);
        p.fillRadial(x, y, r, white, 0.5, white, 0);
        p.star(x, y, r * 0.95, r * 0.42);
        p.fill(white);
    } else if (shape == "drop") {
        p.moveTo(x, y - r * 0.9);
        p.curveTo(x + r * 0.2, y - r * 0.4, x + r * 0.7, y, x + r * 0.7, y + r * 0.3);
        p.curveTo(x + r * 0.7, y + r * 0.75, x - r * 0.7, y + r * 0.75, x - r * 0.7, y + r * 0.3);
        p.curveTo(x - r * 0.7, y, x - r * 0.2, y - r * 0.4, x, y - r * 0.9);
        p.fill(white);
    } else if (shape == "puff") {
        p.circle(x, y, r);
        p.fillRadial(x, y, r, white, 0.9, white, 0);
    } else { // spark: a soft dot with a four-point glint
        p.circle(x, y, r);
        p.fillRadial(x, y, r, white, 1, white, 0);
        p.star(x, y, r, r * 0.15, 4);
        p.fill(white, 0.9);
    }
}

const PainterRow kRows[] = {
    {"button", paintButton},
    {"radio", paintRadio},
    {"speaker", paintSpeaker},
    {"wave", paintWave},
    {"star", paintStar},
    {"hand", paintHand},
    {"arrow", paintArrow},
    {"tick", paintTick},
    {"imprint", paintImprint},
    {"stamp", paintStamp},
    {"coin", paintCoin},
    {"joystick", paintJoystick},
    {"target", paintTarget},
    {"particle", paintParticle},
    {"completepanel", paintCompletePanel},
    {"completetitle", paintCompleteTitle},
};

} // namespace

std::span<const PainterRow> widgetPainters() {
    return kRows;
}

} // namespace tools
