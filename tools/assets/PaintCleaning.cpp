// The dirt of the cleaning level, drawn so a small child knows each for
// what it is: a fluffy heap of dust with crumbs on the floor, a jagged crack
// with bits of plaster broken out of the wall, and a splash of mud running
// down the wall. The level fades each by its opacity as it is cleaned, so
// every part is drawn solid enough to read at full opacity and to thin out
// evenly.
#include "tools/assets/Painters.h"

#include <cmath>
#include <numbers>

namespace tools {

namespace {

using colours::ink;
using colours::white;

// A blob around (cx, cy): `lobes` bumps of radius r, each bump between
// (1 - wobble) r and r.
void blob(Pen& p, double cx, double cy, double rx, double ry, int lobes, double wobble, double turn) {
    const int steps = lobes * 6;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * std::numbers::pi * i / steps + turn;
        const double bump = 1 - wobble * (0.5 - 0.5 * std::cos(a * lobes));
        const double x = cx + rx * bump * std::cos(a), y = cy + ry * bump * std::sin(a);
        if (i == 0)
            p.moveTo(x, y);
        else
            p.lineTo(x, y);
    }
    p.close();
}

// A ball of fluff: a soft core and short hairs all round.
void dustBunny(Pen& p, double cx, double cy, double r, Rgb c) {
    p.circle(cx, cy, r);
    p.fillRadial(cx, cy, r, c.lighter(0.35), 0.95, c, 0.85);
    for (int k = 0; k < 18; ++k) {
        const double a = 2 * std::numbers::pi * k / 18 + 0.2 * (k % 3);
        const double in = r * 0.7, out = r * (1.25 + 0.15 * (k % 2));
        p.line(cx + in * std::cos(a), cy + in * std::sin(a), cx + out * std::cos(a + 0.15),
               cy + out * std::sin(a + 0.15), c.darker(0.15), std::fmax(1.2, r * 0.12));
    }
}

// Floor dust: soft grey drifts, two dust bunnies and crumbs.
void paintDustHeap(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    const Rgb c = a.colour;
    const double drifts[][4] = {{0.5, 0.55, 0.42, 0.4},
                                {0.28, 0.5, 0.22, 0.34},
                                {0.72, 0.6, 0.22, 0.32},
                                {0.42, 0.35, 0.18, 0.26},
                                {0.6, 0.3, 0.16, 0.22}};
    for (const auto& d : drifts) {
        p.ellipse(w * d[0], h * d[1], w * d[2], h * d[3]);
        p.fillRadial(w * d[0], h * d[1], w * d[2], c, 0.8, c.lighter(0.2), 0.0);
    }
    dustBunny(p, w * 0.22, h * 0.6, h * 0.13, c.lighter(0.1));
    dustBunny(p, w * 0.78, h * 0.42, h * 0.11, c.lighter(0.1));
    dustBunny(p, w * 0.55, h * 0.7, h * 0.08, c);
    // Crumbs and grit, spread by a fixed pattern so every build draws the same.
    for (int k = 0; k < 26; ++k) {
        const double x = w * (0.14 + 0.72 * ((k * 37) % 100) / 100.0);
        const double y = h * (0.25 + 0.55 * ((k * 61) % 100) / 100.0);
        p.circle(x, y, std::fmax(1.5, h * (0.012 + 0.01 * (k % 3))));
        p.fill(k % 4 == 0 ? Rgb{0.55, 0.38, 0.2} : c.darker(0.45), 0.9);
    }
}

// A crack in the plaster: a jagged split with branches, a lit lower edge,
// and chips of plaster broken out along it.
void paintWallCrack(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    const Rgb plaster = a.colour;
    const double side = p.side();
    // The split, from top left to bottom right, then its branches.
    const double main[][2] = {{0.08, 0.12}, {0.22, 0.2},  {0.3, 0.36}, {0.44, 0.42},
                              {0.52, 0.58}, {0.66, 0.64}, {0.74, 0.8}, {0.92, 0.9}};
    const double branches[][3][2] = {
        {{0.3, 0.36}, {0.2, 0.5}, {0.12, 0.56}},
        {{0.44, 0.42}, {0.56, 0.3}, {0.62, 0.14}},
        {{0.66, 0.64}, {0.8, 0.56}, {0.9, 0.6}},
        {{0.52, 0.58}, {0.46, 0.74}, {0.5, 0.88}},
    };
    // Chips broken out of the wall around the split.
    const double chips[][3] = {{0.3, 0.36, 0.07}, {0.52, 0.58, 0.06}, {0.7, 0.7, 0.05}, {0.2, 0.2, 0.045}};
    for (const auto& c : chips) {
        blob(p, w * c[0], h * c[1], side * c[2] * 1.3, side * c[2], 5, 0.35, c[0] * 7);
        p.fillStroke(plaster.darker(0.35), plaster.darker(0.55), std::fmax(1, side * 0.01));
    }
    auto path = [&](const double(*pts)[2], int n, double dx, double dy) {
        p.moveTo(w * pts[0][0] + dx, h * pts[0][1] + dy);
        for (int i = 1; i < n; ++i) p.lineTo(w * pts[i][0] + dx, h * pts[i][1] + dy);
    };
    const double thick = std::fmax(3, side * 0.05), thin = std::fmax(2, side * 0.028);
    const double lit = std::fmax(1, side * 0.012);
    path(main, 8, lit, lit * 1.5);
    p.stroke(white, thick * 0.6, 0.7);
    path(main, 8, 0, 0);
    p.stroke(ink, thick);
    for (const auto& b : branches) {
        path(b, 3, lit, lit * 1.5);
        p.stroke(white, thin * 0.6, 0.7);
        path(b, 3, 0, 0);
        p.stroke(ink, thin);
    }
    // Dust of plaster fallen from the crack.
    for (int k = 0; k < 10; ++k) {
        p.circle(w * (0.3 + 0.05 * k), h * (0.62 + 0.03 * (k % 4)), std::fmax(1.2, side * 0.012));
        p.fill(plaster.darker(0.25), 0.8);
    }
}

// A splash of mud on the wall: a splat with lobes, drips running down from
// it and drops flung round it.
void paintMudSplash(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    const Rgb mud = a.colour;
    const double side = p.side();
    // Drips first, so the splat covers where they start.
    const double drips[][3] = {{0.34, 0.92, 0.045}, {0.52, 0.98, 0.055}, {0.66, 0.84, 0.04}};
    for (const auto& d : drips) {
        const double x = w * d[0], r = side * d[2];
        p.roundRect(x - r, h * 0.45, 2 * r, h * d[1] - h * 0.45 - r, r);
        p.fill(mud);
        p.circle(x, h * d[1] - r * 1.2, r * 1.35);
        p.fill(mud);
    }
    blob(p, w * 0.5, h * 0.42, w * 0.36, h * 0.34, 7, 0.32, 0.3);
    p.fillStroke(mud, mud.darker(0.35), std::fmax(1.5, side * 0.015));
    blob(p, w * 0.47, h * 0.4, w * 0.2, h * 0.17, 5, 0.25, 1.1);
    p.fill(mud.darker(0.25), 0.8);
    p.ellipse(w * 0.4, h * 0.3, w * 0.07, h * 0.045);
    p.fill(white, 0.35);
    const double drops[][3] = {{0.08, 0.2, 0.035},  {0.12, 0.58, 0.03},  {0.9, 0.22, 0.04},
                               {0.93, 0.52, 0.028}, {0.22, 0.06, 0.025}, {0.78, 0.07, 0.03}};
    for (const auto& d : drops) {
        p.circle(w * d[0], h * d[1], side * d[2]);
        p.fill(mud);
    }
}

const PainterRow kRows[] = {
    {"dustheap", paintDustHeap},
    {"wallcrack", paintWallCrack},
    {"mudsplash", paintMudSplash},
};

} // namespace

std::span<const PainterRow> cleaningPainters() {
    return kRows;
}

} // namespace tools
