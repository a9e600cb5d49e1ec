// The art of the recycling, fruit-cutting and cleaning levels: bins with
// faces, litter, the bomb, tools and dirt.
#include "tools/assets/Painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace tools {

namespace {

using colours::ink;
using colours::white;

double lw(const Pen& p) {
    return std::fmax(1.5, p.side() * 0.025);
}

// The cleaning level's bin, a bin with a face. arg 0 is the face (rest, open, blink); args 1 and 2
// place the mouth, in design points from the image centre with y up: the
// level throws litter at that point and shows its drop target (57 x 57)
// over it, so the open mouth is drawn a little larger than the target, a
// dark ring round it, and the eyes sit between the rim and the target,
// looking down at what comes in. The bin stands on its image's foot.
void paintBin(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), line = lw(p), m = line / 2 + 1.5;
    const std::string face = a.arg(0, "rest");
    const Rgb c = a.colour, edge = c.darker(0.6);
    const bool lidOpen = face == "open";
    const double mx = w / 2 + a.number(1, 0), my = h / 2 - a.number(2, h * 0.1);
    const double targetHalf = 28.5, mouthRx = targetHalf + 6, mouthRy = targetHalf + 5;
    const double er = std::fmin(9.0, w * 0.07), gap = er * 0.35;
    const double eyeY = my - mouthRy - gap - er, rim = eyeY - er - gap - line;
    const double left = w * 0.06, right = w * 0.94, inset = w * 0.07, foot = h - m;
    p.polygon({{left, rim}, {right, rim}, {right - inset, foot}, {left + inset, foot}});
    p.fillLinear(left, 0, c.lighter(0.12), right, 0, c.darker(0.1));
    p.polygon({{left, rim}, {right, rim}, {right - inset, foot}, {left + inset, foot}});
    p.stroke(edge, line);
    for (int k = 1; k < 4; ++k) { // ribs, stopping short of the mouth
        const double x = left + (right - left) * (0.52 + 0.14 * k) - inset * 0.5;
        p.line(x, my - mouthRy * 0.6, x - inset * 0.3, foot - 10, c.darker(0.15), line);
    }
    // The lid, hinged at the back left; it lifts a little when the mouth opens.
    const double lidH = 12, knobH = 7;
    p.save();
    p.translate(left - 3, rim);
    if (lidOpen) p.rotate(-6);
    p.roundRect(0, -lidH, right - left + 6, lidH, 5);
    p.fillStroke(c.darker(0.2), edge, line);
    p.roundRect((right - left) * 0.38, -lidH - knobH, (right - left) * 0.24, knobH + 2, 3);
    p.fillStroke(c.darker(0.3), edge, line);
    p.restore();
    for (const double ex : {mx - er * 1.9, mx + er * 1.9}) {
        if (face == "blink") {
            p.arc(ex, eyeY, er, 20, 160);
            p.stroke(ink, line * 1.4);
        } else {
            p.circle(ex, eyeY, er);
            p.fillStroke(white, ink, line * 0.8);
            p.circle(ex, eyeY + er * 0.35, er * 0.5); // looking down into the mouth
            p.fill(ink);
            p.circle(ex + er * 0.15, eyeY + er * 0.2, er * 0.16);
            p.fill(white);
        }
    }
    if (lidOpen) {
        p.ellipse(mx, my, mouthRx, mouthRy);
        p.fillStroke(Rgb{0.35, 0.05, 0.08}, ink, line);
        p.ellipse(mx, my + mouthRy * 0.72, mouthRx * 0.5, mouthRy * 0.26); // the tongue under the target
        p.fill(Rgb{0.95, 0.4, 0.45});
    } else {
        p.arc(mx, my - mouthRy * 0.5, mouthRx * 0.7, 25, 155);
        p.stroke(ink, line * 1.5);
    }
    if (!a.label().empty())
        p.text(a.label(), w / 2, (my + mouthRy + foot) / 2, w * 0.55, std::fmin(30.0, h * 0.12), white, edge);
}

// What a bin eats, as a white sign on its front: a bottle, a sheet of
// paper or an apple core, centred on (x, y) and `size` tall.
void binSign(Pen& p, const std::string& kind, double x, double y, double size, Rgb edge) {
    const double s = size / 2, line = std::fmax(2, size * 0.05);
    if (kind == "bottle") {
        p.moveTo(x - s * 0.14, y - s);
        p.lineTo(x + s * 0.14, y - s);
        p.lineTo(x + s * 0.14, y - s * 0.55);
        p.curveTo(x + s * 0.42, y - s * 0.4, x + s * 0.42, y - s * 0.3, x + s * 0.42, y - s * 0.15);
        p.lineTo(x + s * 0.42, y + s * 0.9);
        p.curveTo(x + s * 0.42, y + s, x - s * 0.42, y + s, x - s * 0.42, y + s * 0.9);
        p.lineTo(x - s * 0.42, y - s * 0.15);
        p.curveTo(x - s * 0.42, y - s * 0.3, x - s * 0.42, y - s * 0.4, x - s * 0.14, y - s * 0.55);
        p.close();
        p.fillStroke(white, edge, line);
    } else if (kind == "paper") { // a sheet with a folded corner and lines of writing
        p.polygon({{x - s * 0.6, y - s},
                   {x + s * 0.3, y - s},
                   {x + s * 0.6, y - s * 0.7},
                   {x + s * 0.6, y + s},
                   {x - s * 0.6, y + s}});
        p.fillStroke(white, edge, line);
        for (int k = 0; k < 4; ++k)
            p.line(x - s * 0.4, y - s * 0.45 + k * s * 0.38, x + s * 0.4, y - s * 0.45 + k * s * 0.38, edge,
                   line * 0.8);
    } else { // an apple core
        p.moveTo(x - s * 0.45, y - s * 0.75);
        p.curveTo(x - s * 0.1, y - s * 0.6, x + s * 0.1, y - s * 0.6, x + s * 0.45, y - s * 0.75);
        p.curveTo(x + s * 0.15, y - s * 0.3, x + s * 0.15, y + s * 0.3, x + s * 0.45, y + s * 0.85);
        p.curveTo(x + s * 0.1, y + s * 0.7, x - s * 0.1, y + s * 0.7, x - s * 0.45, y + s * 0.85);
        p.curveTo(x - s * 0.15, y + s * 0.3, x - s * 0.15, y - s * 0.3, x - s * 0.45, y - s * 0.75);
        p.fillStroke(white, edge, line);
        p.line(x, y - s * 0.65, x + s * 0.12, y - s, edge, line * 1.4);
    }
}

// A sorting bin of the recycling level. The level places the image by its
// centre and throws litter at a mouth point of its own, and a drop zone
// lies over the mouth, so the face is drawn where those fall, not in the
// middle of the image.
// Arguments, design points from the image centre with y up:
//   0 face: rest, open (the mouth gapes, the lid lifts) or blink (eyes shut)
//   1, 2 the mouth point
//   3 the body's centre line (x)
//   4 the rim, where the lid sits (y)
//   5 the foot (y), above the litter
//   6 the sign on the front: bottle, paper or food
void paintSortingBin(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), line = std::fmax(3, p.side() * 0.012);
    const std::string face = a.arg(0, "rest");
    const Rgb c = a.colour, edge = c.darker(0.6);
    const double mx = w / 2 + a.number(1, 0), my = h / 2 - a.number(2, 0);
    const double bx = w / 2 + a.number(3, 0), rim = h / 2 - a.number(4, h * 0.35);
    const double bottom = h / 2 - a.number(5, -h * 0.35);
    // Half widths; the lid reaches 8 past the body on each side and must
    // stay inside the picture, outline and all.
    const double top = std::min({110.0, w * 0.45, bx - 8 - line, w - bx - 8 - line}), foot = top * 0.82;
    const bool open = face == "open";

    p.polygon({{bx - top, rim}, {bx + top, rim}, {bx + foot, bottom}, {bx - foot, bottom}});
    p.fillLinear(bx - top, 0, c.lighter(0.15), bx + top, 0, c.darker(0.12));
    p.polygon({{bx - top, rim}, {bx + top, rim}, {bx + foot, bottom}, {bx - foot, bottom}});
    p.stroke(edge, line);
    for (int k = -1; k <= 1; k += 2) // ribs down the sides
        p.line(bx + k * top * 0.78, rim + 16, bx + k * foot * 0.8, bottom - 12, c.darker(0.18), line);

    // The lid, hinged at the back left; it lifts when the mouth opens.
    p.save();
    p.translate(bx - top - 8, rim);
    if (open) p.rotate(-10);
    p.roundRect(0, -24, 2 * top + 16, 26, 10);
    p.fillStroke(c.darker(0.15), edge, line);
    p.roundRect(top - 22, -38, 60, 16, 7);
    p.fillStroke(c.darker(0.3), edge, line);
    p.restore();

    // Eyes between the rim and the mouth, as large as that room allows, and
    // drawn towards the middle of the body when the mouth is off to a side.
    // The open mouth, 66 x 44, stays inside the narrowest drop zone (114 x 114).
    const double mouthR = 33, mouthH = 22, mouthTop = my - mouthH - 6;
    const double room = mouthTop - (rim + 8);
    const double er = std::clamp(room * 0.33, 12.0, 24.0), ey = rim + 8 + room / 2, eyes = (mx + bx) / 2;
    for (const double ex : {eyes - er * 1.6, eyes + er * 1.6}) {
        if (face == "blink") { // shut, smiling eyes
            p.arc(ex, ey - er * 0.3, er, 25, 155);
            p.stroke(ink, line * 1.6);
        } else {
            p.circle(ex, ey, er * (open ? 1.15 : 1));
            p.fillStroke(white, ink, line);
            p.circle(ex + er * 0.15, ey + er * (open ? -0.15 : 0.15), er * 0.5);
            p.fill(ink);
            p.circle(ex + er * 0.3, ey + er * (open ? -0.3 : 0), er * 0.16);
            p.fill(white);
        }
    }
    if (open) { // a big round mouth, ready to eat
        p.ellipse(mx, my, mouthR, mouthH);
        p.fillStroke(Rgb{0.3, 0.04, 0.08}, ink, line);
        p.ellipse(mx, my + mouthH * 0.45, mouthR * 0.55, mouthH * 0.38);
        p.fill(Rgb{0.95, 0.4, 0.45});
    } else { // a smile
        p.arc(mx, my - 14, mouthR, 30, 150);
        p.stroke(ink, line * 1.6);
    }

    const double labelY = bottom - 26;
    const double signTop = my + mouthH + 14, signBottom = labelY - 24;
    const double signSize = std::fmin(84, signBottom - signTop);
    if (signSize > 20) binSign(p, a.arg(6, "food"), bx, (signTop + signBottom) / 2, signSize, edge);
    if (!a.label().empty()) p.text(a.label(), bx, labelY, top * 1.4, 30, white, edge);
}

void paintLitter(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), line = lw(p);
    const std::string kind = a.arg(0);
    const Rgb c = a.colour;
    if (kind == "core") { // an apple core
        p.moveTo(w * 0.3, h * 0.15);
        p.curveTo(w * 0.5, h * 0.25, w * 0.5, h * 0.25, w * 0.7, h * 0.15);
        p.curveTo(w * 0.55, h * 0.4, w * 0.55, h * 0.6, w * 0.7, h * 0.85);
        p.curveTo(w * 0.5, h * 0.75, w * 0.5, h * 0.75, w * 0.3, h * 0.85);
        p.curveTo(w * 0.45, h * 0.6, w * 0.45, h * 0.4, w * 0.3, h * 0.15);
        p.fillStroke(Rgb{1.0, 0.95, 0.8}, c.darker(0.4), line);
        p.ellipse(w * 0.5, h * 0.18, w * 0.22, h * 0.08);
        p.ellipse(w * 0.5, h * 0.84, w * 0.22, h * 0.08);
        p.fillStroke(c, c.darker(0.5), line);
        p.line(w * 0.5, h * 0.1, w * 0.55, h * 0.02 + line, Rgb{0.4, 0.25, 0.1}, line * 1.5);
    } else if (kind == "peel") { // a banana skin lying open
        for (int k = -1; k <= 1; ++k) {
            p.save();
            p.translate(w * 0.5, h * 0.45);
            p.rotate(k * 55 + 180);
            p.ellipse(0, -h * 0.22, w * 0.1, h * 0.24);
            p.fillStroke(c, c.darker(0.5), line);
            p.restore();
        }
        p.circle(w * 0.5, h * 0.42, w * 0.08);
        p.fillStroke(c.darker(0.2), c.darker(0.5), line);
    } else { // a slice of melon
        p.arc(w * 0.5, h * 0.2, w * 0.44, 20, 160);
        p.close();
        p.fillStroke(Rgb{0.3, 0.65, 0.25}, ink, line);
        p.arc(w * 0.5, h * 0.2, w * 0.38, 22, 158);
        p.close();
        p.fill(c);
        for (int k = 0; k < 4; ++k) {
            p.ellipse(w * (0.3 + k * 0.13), h * 0.42, w * 0.02, h * 0.04);
            p.fill(ink);
        }
    }
}

void paintPaper(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), line = lw(p);
    const std::string kind = a.arg(0);
    const Rgb c = a.colour;
    if (kind == "box") {
        p.polygon({{w * 0.1, h * 0.35}, {w * 0.6, h * 0.35}, {w * 0.6, h * 0.92}, {w * 0.1, h * 0.92}});
        p.fillStroke(c, c.darker(0.5), line);
        p.polygon({{w * 0.6, h * 0.35}, {w * 0.9, h * 0.2}, {w * 0.9, h * 0.78}, {w * 0.6, h * 0.92}});
        p.fillStroke(c.darker(0.2), c.darker(0.5), line);
        p.polygon({{w * 0.1, h * 0.35}, {w * 0.4, h * 0.2}, {w * 0.9, h * 0.2}, {w * 0.6, h * 0.35}});
        p.fillStroke(c.lighter(0.2), c.darker(0.5), line);
    } else if (kind == "news") {
        p.save();
        p.translate(w / 2, h / 2);
        p.rotate(-12);
        p.rect(-w * 0.4, -h * 0.32, w * 0.8, h * 0.64);
        p.fillStroke(c, colours::grey.darker(0.3), line);
        p.rect(-w * 0.32, -h * 0.24, w * 0.3, h * 0.22);
        p.fill(colours::grey);
        for (int k = 0; k < 4; ++k)
            p.line(w * 0.04, -h * 0.2 + k * h * 0.1, w * 0.32, -h * 0.2 + k * h * 0.1,
                   colours::grey.darker(0.2), line * 0.6);
        for (int k = 0; k < 3; ++k)
            p.line(-w * 0.32, h * 0.08 + k * h * 0.08, w * 0.32, h * 0.08 + k * h * 0.08,
                   colours::grey.darker(0.2), line * 0.6);
        p.restore();
    } else { // a crumpled ball
        p.polygon({{w * 0.5, h * 0.08},
                   {w * 0.78, h * 0.18},
                   {w * 0.92, h * 0.48},
                   {w * 0.8, h * 0.82},
                   {w * 0.48, h * 0.94},
                   {w * 0.18, h * 0.8},
                   {w * 0.08, h * 0.45},
                   {w * 0.24, h * 0.16}});
        p.fillStroke(c, c.darker(0.4), line);
        p.moveTo(w * 0.3, h * 0.3);
        p.lineTo(w * 0.5, h * 0.45);
        p.lineTo(w * 0.72, h * 0.3);
        p.moveTo(w * 0.5, h * 0.45);
        p.lineTo(w * 0.45, h * 0.78);
        p.moveTo(w * 0.2, h * 0.6);
        p.lineTo(w * 0.5, h * 0.45);
        p.lineTo(w * 0.82, h * 0.62);
        p.stroke(c.darker(0.35), line * 0.8);
    }
}

void paintLeaf(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), line = lw(p);
    p.moveTo(w * 0.08, h * 0.8);
    p.curveTo(w * 0.2, h * 0.1, w * 0.7, h * 0.02, w * 0.94, h * 0.2);
    p.curveTo(w * 0.85, h * 0.7, w * 0.4, h * 0.95, w * 0.08, h * 0.8);
    p.fillStroke(a.colour, a.colour.darker(0.5), line);
    p.moveTo(w * 0.08, h * 0.8);
    p.curveTo(w * 0.4, h * 0.5, w * 0.6, h * 0.35, w * 0.9, h * 0.22);
    p.stroke(a.colour.darker(0.4), line);
}

void paintBomb(Art& a) {
    Pen& p = a.pen;
    // The spark's tip stands 1.92 r over the centre: the ball, fuse and
    // spark fit the height with 3 to spare at each end.
    const double w = p.w(), h = p.h(), r = std::fmin(std::fmin(w, h) * 0.38, (h - 6) / 2.92);
    const double x = w / 2, y = h - r - 3;
    p.circle(x, y, r);
    p.fillRadial(x - r * 0.3, y - r * 0.3, r * 1.4, Rgb{0.45, 0.45, 0.5}, 1, Rgb{0.05, 0.05, 0.08}, 1);
    p.rect(x - r * 0.25, y - r * 1.12, r * 0.5, r * 0.25);
    p.fillStroke(colours::grey, ink, 2);
    p.moveTo(x, y - r * 1.12);
    p.curveTo(x + r * 0.2, y - r * 1.5, x + r * 0.5, y - r * 1.3, x + r * 0.6, y - r * 1.6);
    p.stroke(Rgb{0.75, 0.6, 0.4}, 3);
    p.star(x + r * 0.62, y - r * 1.62, r * 0.3, r * 0.1, 8);
    p.fill(colours::gold);
    p.text(a.label(), x, y + r * 0.1, r * 1.3, r * 0.5, colours::red, white);
}

// The cleaning tools. Each is drawn to the anchor the level gives it: the
// vacuum cleaner hangs from its top right corner, and its nozzle lies 100
// points left of and 350 below that corner, where the dust cloud is shown;
// the roller stands on its bottom middle (the grip); the mop hangs from its
// top middle.
void paintTool(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), line = lw(p);
    const std::string kind = a.arg(0);
    const Rgb c = a.colour;
    if (kind == "vacuum") {
        const double nx = w - 100, ny = 350;
        p.roundRect(w - 34, 4, 30, 38, 8); // grip at the top right
        p.fillStroke(ink, ink, line);
        p.line(w - 22, 40, nx + 10, ny - 26, colours::grey, 10);
        p.line(w - 22, 40, nx + 10, ny - 26, colours::grey.darker(0.3), 3);
        p.roundRect(w - 110, h * 0.38, 80, 110, 20); // the bag
        p.fillStroke(c, c.darker(0.5), line);
        p.text(a.label(), w - 70, h * 0.38 + 55, 70, 24, white, ink);
        p.roundRect(nx - 60, ny - 26, 130, 36, 12); // nozzle
        p.fillStroke(colours::grey.darker(0.3), ink, line);
        p.rect(nx - 56, ny + 6, 122, 8);
        p.fill(ink);
    } else if (kind == "roller") {
        p.roundRect(w / 2 - 10, h * 0.62, 20, h * 0.38 - 4, 8); // grip at the bottom middle
        p.fillStroke(Rgb{0.85, 0.55, 0.25}, ink, line);
        p.moveTo(w / 2, h * 0.62);
        p.lineTo(w / 2, h * 0.45);
        p.lineTo(w * 0.92, h * 0.4);
        p.lineTo(w * 0.92, h * 0.18);
        p.stroke(colours::grey.darker(0.3), 6);
        p.roundRect(w * 0.05, 4, w * 0.84, h * 0.26, 14);
        p.fillStroke(c, c.darker(0.5), line);
        for (int k = 1; k < 6; ++k)
            p.line(w * 0.05 + k * w * 0.14, 8, w * 0.05 + k * w * 0.14, h * 0.26, c.darker(0.2), 2);
    } else if (kind == "sponge") {
        p.roundRect(w * 0.05, h * 0.3, w * 0.9, h * 0.62, 14);
        p.fillStroke(c, c.darker(0.45), line);
        p.roundRect(w * 0.05, h * 0.08, w * 0.9, h * 0.26, 10);
        p.fillStroke(colours::green, colours::green.darker(0.5), line);
        for (int k = 0; k < 9; ++k) {
            p.circle(w * (0.16 + (k % 5) * 0.17), h * (0.5 + (k / 5) * 0.22), std::fmax(2, w * 0.025));
            p.fill(c.darker(0.25));
        }
    } else { // mop, hanging from the top middle
        p.roundRect(w / 2 - 9, 4, 18, h * 0.7 - 2, 8);
        p.fillStroke(Rgb{0.8, 0.55, 0.3}, ink, line);
        p.roundRect(w * 0.12, h * 0.68, w * 0.76, h * 0.1, 6);
        p.fillStroke(colours::grey, ink, line);
        for (int k = 0; k < 9; ++k) {
            const double x = w * (0.15 + k * 0.0875);
            p.moveTo(x, h * 0.77);
            p.curveTo(x - 6, h * 0.85, x + 6, h * 0.9, x - 2, h * 0.98);
            p.stroke(c, 7);
        }
    }
}

// The dirt the tools clean away; the level fades it by opacity.
void paintDirt(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    const std::string kind = a.arg(0);
    const Rgb c = a.colour;
    if (kind == "crack") {
        p.ellipse(w / 2, h / 2, w * 0.45, h * 0.4);
        p.fill(c.lighter(0.3), 0.6);
        const double pts[][2] = {{0.5, 0.5}, {0.35, 0.3},  {0.28, 0.1}, {0.5, 0.5}, {0.7, 0.35}, {0.85, 0.2},
                                 {0.5, 0.5}, {0.45, 0.75}, {0.3, 0.9},  {0.5, 0.5}, {0.75, 0.7}, {0.9, 0.85}};
        for (int s = 0; s < 4; ++s) {
            p.moveTo(w * pts[s * 3][0], h * pts[s * 3][1]);
            p.lineTo(w * pts[s * 3 + 1][0], h * pts[s * 3 + 1][1]);
            p.lineTo(w * pts[s * 3 + 2][0], h * pts[s * 3 + 2][1]);
            p.stroke(ink, 5);
        }
    } else if (kind == "puddle") {
        p.moveTo(w * 0.1, h * 0.5);
        p.curveTo(w * 0.1, h * 0.05, w * 0.55, h * 0.2, w * 0.7, h * 0.1);
        p.curveTo(w * 0.98, h * 0.05, w * 0.98, h * 0.85, w * 0.6, h * 0.85);
        p.curveTo(w * 0.4, h * 0.98, w * 0.1, h * 0.95, w * 0.1, h * 0.5);
        p.fillStroke(c, c.darker(0.3), 3, 0.75);
        p.ellipse(w * 0.35, h * 0.4, w * 0.1, h * 0.08);
        p.fill(white, 0.6);
    } else { // dust or a stain: overlapping blotches
        const double blots[][3] = {{0.3, 0.45, 0.22}, {0.55, 0.5, 0.26},  {0.75, 0.4, 0.18},
                                   {0.45, 0.3, 0.16}, {0.62, 0.68, 0.16}, {0.25, 0.68, 0.14}};
        for (const auto& b : blots) {
            p.ellipse(w * b[0], h * b[1], w * b[2], h * b[2] * 1.3);
            p.fill(c, kind == "stain" ? 0.8 : 0.55);
        }
        for (int k = 0; k < 14; ++k) {
            p.circle(w * (0.1 + 0.06 * k), h * (0.2 + 0.6 * ((k * 7) % 10) / 10.0), std::fmax(2, h * 0.03));
            p.fill(c.darker(0.3), 0.6);
        }
    }
    if (!a.label().empty() && p.side() >= 100)
        p.text(a.label(), w / 2, h * 0.5, w * 0.4, h * 0.16, white, ink);
}

const PainterRow kRows[] = {
    {"bin", paintBin},   {"sortbin", paintSortingBin}, {"litter", paintLitter}, {"paper", paintPaper},
    {"leaf", paintLeaf}, {"bomb", paintBomb},          {"tool", paintTool},     {"dirt", paintDirt},
};

} // namespace

std::span<const PainterRow> levelPainters() {
    return kRows;
}

} // namespace tools
