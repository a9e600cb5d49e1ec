// Full-screen backgrounds, the shop floor panels, boards, books and the
// lettering of titles.
#include "tools/assets/Painters.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace tools {

namespace {

using colours::ink;
using colours::white;

// A small deterministic generator for scattered decoration (confetti,
// grass, tiles): the same image every build.
struct Scatter {
    std::uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
};

void cloud(Pen& p, double x, double y, double s) {
    p.circle(x, y, s);
    p.circle(x + s * 0.9, y + s * 0.2, s * 0.75);
    p.circle(x - s * 0.9, y + s * 0.25, s * 0.7);
    p.ellipse(x, y + s * 0.45, s * 1.6, s * 0.45);
    p.fill(white, 0.92);
}

void sky(Pen& p, Rgb top, Rgb bottom, double toY) {
    p.rect(0, 0, p.w(), toY);
    p.fillLinear(0, 0, top, 0, toY, bottom);
}

void backgroundHome(Pen& p, Rgb c) {
    const double w = p.w(), h = p.h();
    sky(p, Rgb{0.45, 0.75, 1.0}, Rgb{0.8, 0.93, 1.0}, h * 0.7);
    p.circle(w * 0.88, h * 0.12, h * 0.07);
    p.fill(colours::gold);
    cloud(p, w * 0.2, h * 0.1, h * 0.05);
    cloud(p, w * 0.6, h * 0.16, h * 0.04);
    p.rect(0, h * 0.66, w, h * 0.34);
    p.fillLinear(0, h * 0.66, Rgb{0.45, 0.8, 0.35}, 0, h, Rgb{0.25, 0.6, 0.2});
    // The shop, on the right, clear of the title (left) and the buttons.
    const double sx = w * 0.7, sw = w * 0.27, sy = h * 0.3, sh = h * 0.42;
    p.rect(sx, sy, sw, sh);
    p.fillStroke(Rgb{0.98, 0.92, 0.8}, ink, 3);
    p.rect(sx - 10, sy - h * 0.08, sw + 20, h * 0.08);
    p.fillStroke(c, ink, 3);
    p.text("SUPERMARKET", sx + sw / 2, sy - h * 0.04, sw * 0.9, h * 0.055, white, ink);
    for (int k = 0; k < 8; ++k) {
        p.polygon({{sx - 10 + k * (sw + 20) / 8, sy},
                   {sx - 10 + (k + 1) * (sw + 20) / 8, sy},
                   {sx - 10 + (k + 0.5) * (sw + 20) / 8, sy + h * 0.05}});
        p.fillStroke(k % 2 ? white : colours::red, ink, 1.5);
    }
    p.rect(sx + sw * 0.35, sy + sh * 0.4, sw * 0.3, sh * 0.6);
    p.fillStroke(Rgb{0.6, 0.85, 0.95}, ink, 3);
    for (int k = 0; k < 2; ++k) {
        p.rect(sx + sw * (0.06 + k * 0.68), sy + sh * 0.3, sw * 0.22, sh * 0.3);
        p.fillStroke(Rgb{0.6, 0.85, 0.95}, ink, 3);
    }
}

void backgroundLevels(Pen& p, Rgb c) {
    const double w = p.w(), h = p.h(), x = w / 2, y = h / 2;
    p.rect(0, 0, w, h);
    p.fill(c);
    for (int k = 0; k < 16; k += 2) {
        const double a0 = k * std::numbers::pi / 8, a1 = (k + 1) * std::numbers::pi / 8;
        p.polygon({{x, y},
                   {x + 2 * w * std::cos(a0), y + 2 * w * std::sin(a0)},
                   {x + 2 * w * std::cos(a1), y + 2 * w * std::sin(a1)}});
        p.fill(c.lighter(0.25));
    }
    Scatter rnd{7};
    const Rgb conf[] = {colours::red, colours::gold, colours::green, colours::blue, Rgb{0.9, 0.4, 0.8}};
    for (int k = 0; k < 90; ++k) {
        const double cx = rnd.next() * w, cy = rnd.next() * h;
        p.save();
        p.translate(cx, cy);
        p.rotate(rnd.next() * 180);
        p.rect(-6, -3, 12, 6);
        p.fill(conf[k % 5], 0.8);
        p.restore();
    }
}

// `path` is the fraction of the height, from the top, where the path the
// litter lies on begins.
void backgroundPark(Pen& p, Rgb c, double path) {
    const double w = p.w(), h = p.h();
    sky(p, Rgb{0.5, 0.8, 1.0}, Rgb{0.85, 0.95, 1.0}, h * 0.55);
    cloud(p, w * 0.15, h * 0.13, h * 0.045);
    cloud(p, w * 0.7, h * 0.12, h * 0.04);
    for (int k = 0; k < 4; ++k) { // trees behind the fence
        const double tx = w * (0.08 + 0.3 * k);
        p.rect(tx - 10, h * 0.3, 20, h * 0.22);
        p.fill(Rgb{0.5, 0.32, 0.18});
        p.circle(tx, h * 0.28, h * 0.09);
        p.fill(Rgb{0.3, 0.65, 0.3});
    }
    p.rect(0, h * 0.5, w, h * 0.5);
    p.fillLinear(0, h * 0.5, c.lighter(0.2), 0, h, c.darker(0.2));
    for (int k = 0; k < 26; ++k) { // fence
        p.rect(k * w / 25 - 8, h * 0.43, 16, h * 0.12);
        p.fillStroke(white, Rgb{0.6, 0.6, 0.6}, 1.5);
    }
    p.rect(0, h * 0.46, w, 8);
    p.fill(white);
    p.rect(0, h * path, w, h * (1 - path));
    p.fill(Rgb{0.85, 0.75, 0.55});
}

void backgroundKitchen(Pen& p, Rgb c) {
    const double w = p.w(), h = p.h();
    for (int k = 0; k < 8; ++k) {
        p.rect(k * w / 8, 0, w / 8, h);
        p.fill(k % 2 ? c : c.darker(0.08));
        p.line(k * w / 8, 0, k * w / 8, h, c.darker(0.35), 3);
    }
    Scatter rnd{11};
    for (int k = 0; k < 60; ++k) { // wood grain
        const double x = rnd.next() * w, y = rnd.next() * h;
        p.ellipse(x, y, 18 + rnd.next() * 30, 3);
        p.fill(c.darker(0.2), 0.5);
    }
}

void backgroundRoom(Pen& p, Rgb c) {
    const double w = p.w(), h = p.h(), floorY = h * 0.42; // the floor starts at design y 445
    p.rect(0, 0, w, floorY);
    p.fill(c);
    for (int k = 0; k < 20; ++k) {
        p.rect(k * w / 20, 0, w / 40, floorY);
        p.fill(c.lighter(0.15));
    }
    p.rect(w * 0.72, h * 0.06, w * 0.2, h * 0.24); // window
    p.fillStroke(Rgb{0.7, 0.9, 1.0}, white, 10);
    p.line(w * 0.82, h * 0.06, w * 0.82, h * 0.3, white, 6);
    p.line(w * 0.72, h * 0.18, w * 0.92, h * 0.18, white, 6);
    p.rect(0, floorY - 16, w, 16);
    p.fill(Rgb{0.95, 0.95, 0.92});
    p.rect(0, floorY, w, h - floorY);
    p.fill(Rgb{0.78, 0.58, 0.36});
    for (int k = 1; k < 7; ++k)
        p.line(0, floorY + k * (h - floorY) / 7, w, floorY + k * (h - floorY) / 7, Rgb{0.6, 0.42, 0.25}, 2);
}

// The shop floor is five panels side by side in the world layer; panel k's
// left edge is world x (k - 1) * 1022 (each overlaps its neighbour by two
// points). Shelves are drawn in world coordinates right where the articles
// sit, so the articles stand on them.
struct ShelfRun {
    const char* sign;
    double x0, x1;    // world x
    double planks[4]; // design y of each plank top, 0 for none
    Rgb colour;
};
const ShelfRun kShelves[] = {
    {"Vegetables", 190, 960, {466, 321, 0, 0}, {0.45, 0.7, 0.3}},
    {"Fruit", 1050, 2020, {398, 0, 0, 0}, {0.95, 0.55, 0.2}},
    {"Drinks", 2125, 2345, {546, 475, 389, 325}, {0.3, 0.6, 0.9}},
    {"Toys", 2395, 2985, {483, 366, 0, 0}, {0.9, 0.4, 0.6}},
    {"Clothes", 3070, 3950, {0, 0, 0, 0}, {0.6, 0.45, 0.85}},
    {"Checkout", 4420, 4980, {0, 0, 0, 0}, {0.95, 0.75, 0.2}},
};

void backgroundMarket(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    const int k = static_cast<int>(a.number(1, 1));
    const double left = (k - 1) * 1022.0; // world x of the panel's left edge
    auto X = [&](double worldX) { return (worldX - left) * w / 1024; };
    // The panel is taller than the screen (its level layer is lifted): the
    // design frame sits in its middle and the floor runs on to its foot.
    auto Y = [&](double designY) { return h / 2 + (384 - designY) * w / 1024; };
    const double floorTop = Y(250);
    p.rect(0, 0, w, floorTop);
    p.fillLinear(0, 0, a.colour.lighter(0.3), 0, floorTop, a.colour);
    p.rect(0, floorTop, w, h - floorTop);
    p.fill(Rgb{0.85, 0.85, 0.88});
    for (int t = 0; t < 24; ++t) { // floor tiles, continuous across panels
        const double tx = X(std::floor(left / 90) * 90 + t * 90);
        p.line(tx, floorTop, tx - 40, h, Rgb{0.7, 0.7, 0.74}, 2);
    }
    for (int r = 1; r < 4; ++r)
        p.line(0, floorTop + r * (h - floorTop) / 4, w, floorTop + r * (h - floorTop) / 4,
               Rgb{0.7, 0.7, 0.74}, 2);
    p.rect(0, floorTop - 12, w, 12);
    p.fill(a.colour.darker(0.3));
    for (const ShelfRun& s : kShelves) {
        const double x0 = X(s.x0), x1 = X(s.x1);
        if (x1 < -20 || x0 > w + 20) continue;
        p.roundRect(x0 + (x1 - x0) / 2 - 130, Y(735), 260, Y(665) - Y(735), 14); // hanging sign
        p.fillStroke(s.colour, ink, 3);
        p.text(s.sign, x0 + (x1 - x0) / 2, (Y(735) + Y(665)) / 2, 240, 44, white, ink);
        bool any = false;
        for (double plank : s.planks) {
            if (plank <= 0) continue;
            any = true;
            p.rect(x0, Y(plank), x1 - x0, 14);
            p.fillStroke(Rgb{0.75, 0.55, 0.35}, ink, 2);
        }
        if (any) { // uprights at both ends
            const double top = Y(s.planks[0] + 140), bottom = floorTop;
            p.rect(x0 - 12, top, 12, bottom - top);
            p.fillStroke(Rgb{0.6, 0.42, 0.25}, ink, 2);
            p.rect(x1, top, 12, bottom - top);
            p.fillStroke(Rgb{0.6, 0.42, 0.25}, ink, 2);
        }
        if (std::string(s.sign) == "Drinks") { // a fridge behind the bottles
            p.rect(x0, Y(640), x1 - x0, Y(290) - Y(640));
            p.fill(Rgb{0.8, 0.95, 1.0}, 0.45);
        }
        if (std::string(s.sign) == "Checkout") {
            p.rect(x1 - 60, Y(600), 140, Y(250) - Y(600)); // the way out
            p.fillStroke(Rgb{0.7, 0.9, 1.0}, ink, 3);
            p.roundRect(x1 - 55, Y(650), 90, 36, 6); // above the door: the pause button stands on its top
            p.fillStroke(colours::green, ink, 2);
            p.text("EXIT", x1 - 10, Y(632), 76, 24, white);
        }
    }
}

void paintBackground(Art& a) {
    const std::string theme = a.arg(0);
    Pen& p = a.pen;
    if (theme == "market") return backgroundMarket(a);
    if (theme == "home")
        backgroundHome(p, a.colour);
    else if (theme == "levels")
        backgroundLevels(p, a.colour);
    else if (theme == "park")
        backgroundPark(p, a.colour, a.number(1, 0.8));
    else if (theme == "kitchen")
        backgroundKitchen(p, a.colour);
    else if (theme == "room")
        backgroundRoom(p, a.colour);
    else {
        p.rect(0, 0, p.w(), p.h());
        p.fill(a.colour);
    }
}

// A see-through cover for the screen behind a panel; arg 0 is its opacity.
void paintShade(Art& a) {
    Pen& p = a.pen;
    p.rect(0, 0, p.w(), p.h());
    p.fill(a.colour, a.number(0, 0.6));
}

// A board with a frame. arg 0 is the style (wood, cream, plank); arg 1 the
// height of its word as a fraction from the top (none when absent).
void paintPanel(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), r = p.side() * 0.08, m = std::fmax(3, p.side() * 0.015);
    const std::string style = a.arg(0);
    p.roundRect(m, m * 2, w - 2 * m, h - 3 * m, r);
    p.fill(colours::black, 0.3);
    p.roundRect(m, m, w - 2 * m, h - 3 * m, r);
    p.fillStroke(a.colour, a.colour.darker(0.5), m * 1.5);
    const double inset = p.side() * (style == "plank" ? 0.07 : 0.05);
    p.roundRect(inset, inset, w - 2 * inset, h - 2 * inset - m, r * 0.7);
    p.fill(style == "wood" || style == "plank" ? a.colour.lighter(0.3) : a.colour.lighter(0.6));
    if (style == "plank")
        for (int k = 1; k < 6; ++k)
            p.line(inset, inset + k * (h - 2 * inset) / 6, w - inset, inset + k * (h - 2 * inset) / 6,
                   a.colour.darker(0.15), 2);
    for (int k = 0; k < 4; ++k) { // screws in the corners
        const double in = m + r * 0.55;
        const double sx = k % 2 ? w - in : in, sy = k / 2 ? h - in - m : in;
        p.circle(sx, sy, m * 1.3);
        p.fillStroke(colours::grey, ink, 1);
    }
    const double at = a.number(1, -1);
    if (at >= 0 && !a.label().empty())
        p.text(a.label(), w / 2, h * at, w * 0.6, h * 0.11, white, a.colour.darker(0.55));
}

// The shopping list book: a spiral notepad whose ruled lines sit under the
// five rows the level writes on it (design y 595, 495, 395, 276, 160 with
// the book centred at design y 384).
void paintBook(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.roundRect(6, 10, w - 12, h - 14, 18);
    p.fill(colours::black, 0.3);
    p.roundRect(4, 4, w - 12, h - 12, 18);
    p.fillStroke(a.colour, a.colour.darker(0.5), 4);
    p.roundRect(22, 40, w - 48, h - 64, 10);
    p.fillStroke(Rgb{1.0, 0.99, 0.94}, Rgb{0.7, 0.7, 0.7}, 2);
    for (int k = 0; k < 12; ++k) { // spiral
        const double x = 50 + k * (w - 100) / 11.0;
        p.ellipse(x, 30, 7, 14);
        p.stroke(colours::grey.darker(0.3), 4);
    }
    // The title stays right of the pictures (design x 325..435) and above
    // the first row's count and ok mark (up to design y 625).
    p.text(a.label(), w * 0.64, 60, w * 0.5, 30, a.colour.darker(0.3), white);
    const double rowsDesign[] = {595, 495, 395, 276, 160};
    const double topDesign = 384 + h / 2;
    for (double row : rowsDesign) {
        const double y = topDesign - row + 52;
        p.line(40, y, w - 40, y, Rgb{0.55, 0.75, 0.95}, 2);
    }
    p.line(90, 110, 90, h - 30, Rgb{0.95, 0.5, 0.5}, 2); // margin
}

void paintNote(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.save();
    p.translate(w / 2, h / 2);
    p.rotate(-2);
    p.rect(-w * 0.43, -h * 0.44, w * 0.88, h * 0.9);
    p.fill(colours::black, 0.25);
    p.rect(-w * 0.44, -h * 0.46, w * 0.88, h * 0.9);
    p.fillStroke(a.colour, a.colour.darker(0.3), 2);
    // Ruled between the rows the level writes (design y 242, 191, 142, 100,
    // 56, the note centred at 150); the word above the first row's count.
    for (const double between : {217.0, 166.0, 121.0, 78.0})
        p.line(-w * 0.4, 150 - between, w * 0.38, 150 - between, a.colour.darker(0.2), 1.5);
    p.text(a.label(), 0, 150 - 272, w * 0.5, 22, a.colour.darker(0.6));
    p.restore();
    p.circle(w * 0.85, 22, 8);
    p.fillStroke(colours::red, ink, 2);
}

// The bill: a paper slip with a zigzag foot and a few printed lines.
void paintBill(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.moveTo(w * 0.08, h * 0.03);
    p.lineTo(w * 0.92, h * 0.03);
    for (int k = 0; k <= 12; ++k) p.lineTo(w * 0.92 - k * w * 0.84 / 12, k % 2 ? h * 0.93 : h * 0.97);
    p.close();
    p.fillStroke(a.colour, colours::grey, 3);
    p.text(a.label(), w / 2, h * 0.1, w * 0.6, h * 0.08, ink);
    for (int k = 0; k < 6; ++k) {
        const double y = h * (0.22 + k * 0.08);
        p.line(w * 0.16, y, w * 0.58, y, colours::grey, 3);
        p.line(w * 0.7, y, w * 0.84, y, colours::grey, 3);
    }
    p.line(w * 0.14, h * 0.72, w * 0.86, h * 0.72, ink, 2);
    p.text("TOTAL 10", w / 2, h * 0.8, w * 0.6, h * 0.07, ink);
}

void paintClipboard(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.roundRect(4, 10, w - 8, h - 14, 12);
    p.fillStroke(a.colour, a.colour.darker(0.5), 3);
    p.rect(w * 0.12, h * 0.16, w * 0.76, h * 0.76);
    p.fillStroke(white, colours::grey, 2);
    for (int k = 0; k < 4; ++k) {
        const double y = h * (0.42 + k * 0.12);
        p.circle(w * 0.22, y, 4);
        p.fill(colours::green);
        p.line(w * 0.3, y, w * 0.8, y, colours::grey, 3);
    }
    p.roundRect(w * 0.32, 2, w * 0.36, h * 0.12, 5);
    p.fillStroke(colours::grey, ink, 2);
    p.text(a.label(), w / 2, h * 0.27, w * 0.6, h * 0.14, colours::red);
}

void paintTitle(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.roundRect(w * 0.02, h * 0.06, w * 0.96, h * 0.88, h * 0.2);
    p.fillStroke(a.colour, a.colour.darker(0.5), 6, 0.9);
    const std::string& label = a.label();
    const std::size_t space = label.find(' ');
    const std::string first = space == std::string::npos ? label : label.substr(0, space);
    const std::string second = space == std::string::npos ? "" : label.substr(space + 1);
    p.text(first, w / 2, h * (second.empty() ? 0.5 : 0.34), w * 0.86, h * 0.34, colours::gold, ink);
    if (!second.empty()) p.text(second, w / 2, h * 0.7, w * 0.7, h * 0.3, white, ink);
}

// A level's picture on the level select screen.
void paintLevelPicture(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.roundRect(6, 6, w - 12, h - 12, 30);
    p.fillStroke(a.colour, white, 10);
    p.roundRect(30, 30, w - 60, h * 0.7, 20);
    p.fill(a.colour.lighter(0.55));
    const std::string scene = a.arg(0);
    const double x = w / 2, y = h * 0.4, s = h * 0.5;
    if (scene == "shopping") { // a trolley full of goods
        p.roundRect(x - s * 0.5, y - s * 0.25, s, s * 0.5, 12);
        p.fillStroke(colours::grey.lighter(0.3), ink, 5);
        p.circle(x - s * 0.25, y - s * 0.32, s * 0.14);
        p.fillStroke(colours::red, ink, 3);
        p.circle(x + s * 0.05, y - s * 0.35, s * 0.12);
        p.fillStroke(colours::gold, ink, 3);
        p.roundRect(x + s * 0.18, y - s * 0.5, s * 0.16, s * 0.3, 6);
        p.fillStroke(colours::blue, ink, 3);
        p.line(x - s * 0.5, y - s * 0.25, x - s * 0.75, y - s * 0.5, ink, 8);
        p.circle(x - s * 0.3, y + s * 0.42, s * 0.1);
        p.fillStroke(ink, ink, 2);
        p.circle(x + s * 0.35, y + s * 0.42, s * 0.1);
        p.fillStroke(ink, ink, 2);
    } else if (scene == "recycling") {
        const Rgb bins[] = {colours::blue, colours::gold, colours::green};
        for (int k = 0; k < 3; ++k) {
            const double bx = x + (k - 1) * s * 0.62;
            p.roundRect(bx - s * 0.24, y - s * 0.3, s * 0.48, s * 0.7, 14);
            p.fillStroke(bins[k], ink, 4);
            p.circle(bx - s * 0.08, y - s * 0.1, s * 0.05);
            p.circle(bx + s * 0.08, y - s * 0.1, s * 0.05);
            p.fill(ink);
            p.arc(bx, y + s * 0.02, s * 0.12, 20, 160);
            p.stroke(ink, 4);
        }
    } else if (scene == "cutting") {
        p.circle(x - s * 0.3, y, s * 0.3);
        p.fillStroke(Rgb{1.0, 0.6, 0.1}, ink, 4);
        p.circle(x + s * 0.35, y + s * 0.05, s * 0.26);
        p.fillStroke(Rgb{0.9, 0.15, 0.2}, ink, 4);
        p.line(x - s * 0.8, y + s * 0.4, x + s * 0.8, y - s * 0.45, white, 12);
        p.line(x - s * 0.8, y + s * 0.4, x + s * 0.8, y - s * 0.45, colours::gold, 5);
    } else { // cleaning: a bucket and a mop
        p.polygon({{x - s * 0.35, y - s * 0.1},
                   {x + s * 0.1, y - s * 0.1},
                   {x + s * 0.02, y + s * 0.45},
                   {x - s * 0.27, y + s * 0.45}});
        p.fillStroke(colours::blue, ink, 4);
        p.line(x + s * 0.5, y - s * 0.55, x + s * 0.25, y + s * 0.3, Rgb{0.8, 0.55, 0.3}, 10);
        p.roundRect(x + s * 0.05, y + s * 0.25, s * 0.4, s * 0.18, 8);
        p.fillStroke(colours::gold, ink, 4);
        for (int k = 0; k < 5; ++k) {
            p.circle(x - s * 0.55 + k * s * 0.12, y - s * 0.4 - (k % 2) * s * 0.1, s * 0.06);
            p.fillStroke(white, Rgb{0.6, 0.8, 1.0}, 2, 0.9);
        }
    }
    p.text(a.label(), w / 2, h * 0.86, w * 0.8, h * 0.14, white, ink);
}

const PainterRow kRows[] = {
    {"background", paintBackground},
    {"shade", paintShade},
    {"panel", paintPanel},
    {"book", paintBook},
    {"note", paintNote},
    {"bill", paintBill},
    {"clipboard", paintClipboard},
    {"title", paintTitle},
    {"levelpicture", paintLevelPicture},
};

} // namespace

std::span<const PainterRow> sceneryPainters() {
    return kRows;
}

} // namespace tools
