// What the shop sells (vegetables, fruit, toys, drinks, clothes), the
// trolley and the shop's fittings. Every article is drawn in the top of
// its image with its name underneath, so shelf pictures, dragged copies
// and list pictures of one article look alike at any size; a row without
// a label (the copies that land in the trolley at 0.4) fills its image.
#include "tools/assets/Painters.h"

#include <cmath>
#include <string>

namespace tools {

namespace {

using colours::ink;
using colours::white;

// The drawing area of an article: the image less the caption band.
struct Box {
    double x, y, s; // centre and size of a square that fits
};

// With a caption the article gets the top 80% of the height, so its centre moves up as well. A
// captioned 100 x 100 image gives h = 80, s = 73.6 and the centre (50, 40); without one, s = 92
// round (50, 50). The factor 0.92 keeps outlines off the image's edge.
Box itemBox(const Pen& p, bool captioned) {
    const double h = captioned ? p.h() * 0.8 : p.h();
    const double s = std::fmin(p.w(), h) * 0.92;
    return {p.cx(), h / 2, s};
}

// The outline is 3.5% of the box, but no thinner than 1.2: s = 100 gives 3.5, while s = 20 would
// give 0.7 and is raised to 1.2.
double lineW(const Box& b) {
    return std::fmax(1.2, b.s * 0.035);
}

// Painters ask this once and use the answer both to reserve the band and to write in it. Asking
// for one without the other would put the words over the article or leave a bare strip.
bool captioned(const Pen& p, const Art& a) {
    return !a.label().empty() && p.side() >= 40;
}

// Puts the leaf's base at (x, y) and its tip len away in the direction turn, in degrees: 0 points
// right and -90 straight up, as y grows downwards. The save and restore pair lets callers use it
// inside a turned frame of their own, as the corn does.
void leaf(Pen& p, double x, double y, double len, double turn, Rgb c, double lw) {
    p.save();
    p.translate(x, y);
    p.rotate(turn);
    p.moveTo(0, 0);
    // The control points lie up to 0.35 len off the axis, but the curve itself bulges only to
    // about 0.24 len on each side, so a leaf is roughly half as wide as it is long.
    p.curveTo(len * 0.3, -len * 0.35, len * 0.8, -len * 0.3, len, 0);
    p.curveTo(len * 0.8, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    p.fillStroke(c, c.darker(0.5), lw);
    p.restore();
}

// ---- vegetables --------------------------------------------------------

void drawVegetable(Pen& p, const std::string& kind, const Box& b, Rgb c) {
    // Offsets are fractions of s from the centre, so a part stays inside the box while its offset
    // plus its radius is at most 0.5. Later shapes cover earlier ones, so the order of the calls
    // in each branch matters.
    const double x = b.x, y = b.y, s = b.s, lw = lineW(b);
    const Rgb edge = c.darker(0.55);
    const Rgb stalk{0.3, 0.6, 0.2};
    if (kind == "pumpkin") {
        // Five lobes from left to right, narrower towards the sides. The outermost sits 0.24 s out
        // with a radius of 0.22 s, so it reaches 0.46 s.
        for (int k = -2; k <= 2; ++k) {
            p.ellipse(x + k * s * 0.12, y + s * 0.05, s * (0.3 - std::abs(k) * 0.04), s * 0.32);
            p.fillStroke(c, edge, lw);
        }
        // The stalk ends at y - 0.26 s, just below the middle lobe's top at y - 0.27 s, so no gap
        // shows between them.
        p.roundRect(x - s * 0.04, y - s * 0.4, s * 0.08, s * 0.14, 3);
        p.fillStroke(stalk, stalk.darker(0.5), lw);
    } else if (kind == "brinjal") {
        p.save();
        p.translate(x, y);
        // After the translate, coordinates count from the article's centre, so the turn happens
        // about that point and leans the top to the left. The parts below therefore leave out x
        // and y.
        p.rotate(-30);
        p.ellipse(0, s * 0.06, s * 0.2, s * 0.4);
        p.fillStroke(c, edge, lw);
        p.ellipse(-s * 0.06, -s * 0.05, s * 0.05, s * 0.16);
        p.fill(white, 0.3);
        p.star(0, -s * 0.32, s * 0.16, s * 0.07, 5);
        p.fillStroke(stalk, stalk.darker(0.5), lw);
        p.rect(-s * 0.025, -s * 0.48, s * 0.05, s * 0.12);
        p.fill(stalk.darker(0.3));
        p.restore();
    } else if (kind == "garlic") {
        p.moveTo(x, y - s * 0.42);
        p.curveTo(x + s * 0.05, y - s * 0.2, x + s * 0.42, y - s * 0.15, x + s * 0.38, y + s * 0.15);
        p.curveTo(x + s * 0.34, y + s * 0.38, x - s * 0.34, y + s * 0.38, x - s * 0.38, y + s * 0.15);
        p.curveTo(x - s * 0.42, y - s * 0.15, x - s * 0.05, y - s * 0.2, x, y - s * 0.42);
        p.fillStroke(c, edge, lw);
        // The ribs fan out from nearly one point, 0.03 s apart at the top and 0.12 s apart at the
        // foot. With k = 0 the sideways offsets vanish and the middle rib is a straight line.
        for (int k = -1; k <= 1; ++k) {
            p.moveTo(x + k * s * 0.03, y - s * 0.25);
            p.curveTo(x + k * s * 0.25, y - s * 0.1, x + k * s * 0.25, y + s * 0.2, x + k * s * 0.12,
                      y + s * 0.33);
            p.stroke(edge, lw * 0.7);
        }
    } else if (kind == "carrot") {
        p.polygon({{x - s * 0.18, y - s * 0.22}, {x + s * 0.18, y - s * 0.22}, {x + s * 0.02, y + s * 0.46}});
        p.fillStroke(c, edge, lw);
        // The marks shorten as the root narrows: the start moves right by 0.04 s a step and the
        // end by 0.02 s, so the widths are 0.14, 0.12, 0.10 and 0.08 s.
        for (int k = 0; k < 4; ++k)
            p.line(x - s * 0.12 + k * s * 0.04, y - s * 0.05 + k * s * 0.09, x + s * 0.02 + k * s * 0.02,
                   y - s * 0.04 + k * s * 0.09, edge, lw * 0.6);
        // Three leaves at -120, -90 and -60 degrees. The upright one ends at y - 0.5 s, the very
        // edge of the box, so a longer leaf would use up the margin left by itemBox.
        for (int k = -1; k <= 1; ++k) leaf(p, x, y - s * 0.22, s * 0.28, -90 + k * 30, stalk, lw);
    } else if (kind == "cabbage") {
        p.circle(x, y, s * 0.42);
        p.fillStroke(c, edge, lw);
        // Each rib is smaller and further right than the last: radii 0.35, 0.27 and 0.19 s round
        // centres at -0.1, 0 and 0.1 s.
        for (int k = 0; k < 3; ++k) {
            p.arc(x - s * 0.1 + k * s * 0.1, y, s * (0.35 - k * 0.08), 200, 340);
            p.stroke(edge, lw * 0.8);
        }
        p.line(x, y - s * 0.1, x, y + s * 0.38, c.lighter(0.5), lw * 1.5);
    } else if (kind == "corn") {
        p.save();
        p.translate(x, y);
        p.rotate(25);
        p.ellipse(0, 0, s * 0.17, s * 0.42);
        p.fillStroke(c, edge, lw);
        // A plain grid of 5 by 11 kernels, not trimmed to the cob. The corner ones, 0.11 s across
        // and 0.325 s along, already sit on the outline, so wider steps would push them off it.
        for (int i = -2; i <= 2; ++i)
            for (int j = -5; j <= 5; ++j) {
                p.circle(i * s * 0.055, j * s * 0.065, s * 0.024);
                p.fill(c.darker(0.2));
            }
        // Both husk leaves start near the cob's foot and point back up it. They are drawn after
        // the kernels so that they wrap over the lower end.
        leaf(p, 0, s * 0.38, s * 0.4, -100, stalk, lw);
        leaf(p, 0, s * 0.38, s * 0.4, -80, stalk.lighter(0.2), lw);
        p.restore();
    } else if (kind == "potato") {
        // Each row is x offset, y offset and half width in units of s; the half height is 0.75 of
        // the half width. The last row is painted last, so that potato lies over the other two.
        const double pts[3][3] = {{-0.18, 0.1, 0.24}, {0.18, 0.12, 0.22}, {0.0, -0.14, 0.24}};
        for (const auto& q : pts) {
            p.ellipse(x + q[0] * s, y + q[1] * s, q[2] * s, q[2] * s * 0.75);
            p.fillStroke(c, edge, lw);
            // Both eyes go into one path, and the single fill after them paints the pair.
            p.circle(x + q[0] * s - s * 0.06, y + q[1] * s, s * 0.015);
            p.circle(x + q[0] * s + s * 0.05, y + q[1] * s - s * 0.04, s * 0.015);
            p.fill(edge);
        }
    } else if (kind == "tomato") {
        p.ellipse(x, y + s * 0.04, s * 0.42, s * 0.36);
        p.fillStroke(c, edge, lw);
        p.ellipse(x - s * 0.16, y - s * 0.08, s * 0.08, s * 0.05);
        p.fill(white, 0.5);
        p.star(x, y - s * 0.28, s * 0.18, s * 0.06, 5);
        p.fillStroke(stalk, stalk.darker(0.5), lw);
    } else {
        // An unknown kind still gives a picture, a plain disc in the article's colour, so a
        // misspelt name shows up as a disc and not as an error.
        p.circle(x, y, s * 0.4);
        p.fillStroke(c, edge, lw);
    }
}

// Argument 0 picks the shape and the row's colour tints it. The caption is written last, into the
// band that itemBox left free.
void paintVegetable(Art& a) {
    Pen& p = a.pen;
    const bool cap = captioned(p, a);
    drawVegetable(p, a.arg(0), itemBox(p, cap), a.colour);
    if (cap) p.caption(a.label(), white);
}

// ---- fruit ---------------------------------------------------------------

void drawFruitWhole(Pen& p, const std::string& kind, const Box& b, Rgb c) {
    const double x = b.x, y = b.y, s = b.s, lw = lineW(b);
    const Rgb edge = c.darker(0.55), green{0.3, 0.65, 0.2};
    // Apple and peach share one outline and differ just by the colour passed in.
    if (kind == "apple" || kind == "peach") {
        // The outline starts in the dip at the top and runs clockwise. The left side repeats the
        // right with the x offsets negated, so a change to one side needs the same change on the
        // other.
        p.moveTo(x, y - s * 0.28);
        p.curveTo(x + s * 0.2, y - s * 0.42, x + s * 0.48, y - s * 0.3, x + s * 0.42, y + s * 0.05);
        p.curveTo(x + s * 0.38, y + s * 0.38, x + s * 0.12, y + s * 0.46, x, y + s * 0.38);
        p.curveTo(x - s * 0.12, y + s * 0.46, x - s * 0.38, y + s * 0.38, x - s * 0.42, y + s * 0.05);
        p.curveTo(x - s * 0.48, y - s * 0.3, x - s * 0.2, y - s * 0.42, x, y - s * 0.28);
        p.fillStroke(c, edge, lw);
        p.ellipse(x - s * 0.2, y - s * 0.1, s * 0.07, s * 0.11);
        p.fill(white, 0.4);
        p.line(x, y - s * 0.28, x + s * 0.04, y - s * 0.45, Rgb{0.45, 0.3, 0.15}, lw * 1.6);
        leaf(p, x + s * 0.04, y - s * 0.4, s * 0.22, -20, green, lw);
    } else if (kind == "banana") {
        p.moveTo(x - s * 0.42, y - s * 0.2);
        // The way out sags deeply and the way back less so; the space between is the fruit.
        // Halfway along, the lower edge is at about y + 0.2 s and the upper at y, which makes it
        // 0.2 s thick.
        p.curveTo(x - s * 0.3, y + s * 0.35, x + s * 0.3, y + s * 0.35, x + s * 0.44, y - s * 0.28);
        p.curveTo(x + s * 0.2, y + s * 0.08, x - s * 0.2, y + s * 0.08, x - s * 0.42, y - s * 0.2);
        p.fillStroke(c, edge, lw);
        p.circle(x + s * 0.44, y - s * 0.28, s * 0.03);
        p.fill(Rgb{0.4, 0.3, 0.1});
    } else if (kind == "grapes") {
        // Each row is a height in units of s and a number of grapes. The number is stored as a
        // double with the height, hence the cast in the loop.
        const double rows[5][2] = {{-0.28, 4}, {-0.1, 4}, {0.08, 3}, {0.24, 2}, {0.38, 1}};
        for (const auto& row : rows)
            for (int i = 0; i < static_cast<int>(row[1]); ++i) {
                // Centres the row on x: four grapes give the steps -1.5, -0.5, 0.5 and 1.5, and
                // one grape gives 0. The spacing of 0.17 s is less than a grape's width of 0.2 s,
                // so neighbours overlap.
                const double gx = x + (i - (row[1] - 1) / 2) * s * 0.17;
                p.circle(gx, y + row[0] * s, s * 0.1);
                p.fillStroke(c, edge, lw);
                p.circle(gx - s * 0.03, y + row[0] * s - s * 0.03, s * 0.025);
                p.fill(white, 0.5);
            }
        p.line(x, y - s * 0.38, x + s * 0.05, y - s * 0.48, Rgb{0.45, 0.3, 0.15}, lw * 1.6);
        leaf(p, x + s * 0.02, y - s * 0.42, s * 0.24, -10, green, lw);
    } else if (kind == "mango") {
        p.save();
        p.translate(x, y);
        p.rotate(-25);
        p.scale(0.8, 0.8); // turned, the leaf would reach past the image
        p.moveTo(0, -s * 0.4);
        p.curveTo(s * 0.4, -s * 0.38, s * 0.36, s * 0.4, 0, s * 0.4);
        p.curveTo(-s * 0.32, s * 0.4, -s * 0.3, -s * 0.05, 0, -s * 0.4);
        p.fillLinear(-s * 0.3, 0, c, s * 0.4, 0, Rgb{0.95, 0.35, 0.15});
        // The gradient fill has used up the path, so the same outline is laid down again for the
        // stroke. Keep the two copies equal, or the line will no longer follow the colour.
        p.moveTo(0, -s * 0.4);
        p.curveTo(s * 0.4, -s * 0.38, s * 0.36, s * 0.4, 0, s * 0.4);
        p.curveTo(-s * 0.32, s * 0.4, -s * 0.3, -s * 0.05, 0, -s * 0.4);
        p.stroke(edge, lw);
        leaf(p, 0, -s * 0.4, s * 0.22, -60, green, lw);
        p.restore();
    } else if (kind == "orange" || kind == "lemon") {
        if (kind == "lemon")
            p.ellipse(x, y, s * 0.44, s * 0.33);
        else
            p.circle(x, y, s * 0.4);
        p.fillStroke(c, edge, lw);
        // The different steps for cosine and sine, in radians, scatter the pores where equal ones
        // would set them on a ring. They stay within about 0.28 s of the centre, inside even the
        // lemon's half height of 0.33 s.
        for (int k = 0; k < 7; ++k) {
            p.circle(x + std::cos(k * 0.9) * s * 0.22, y + std::sin(k * 1.3) * s * 0.18, s * 0.018);
            p.fill(edge, 0.5);
        }
        p.ellipse(x - s * 0.15, y - s * 0.15, s * 0.08, s * 0.05);
        p.fill(white, 0.45);
        leaf(p, x, y - s * 0.36, s * 0.2, -40, green, lw);
    } else if (kind == "pineapple") {
        // The crown comes before the body so that the body hides the leaves' roots, which start
        // 0.02 s below its top. The leaves fan from -134 to -46 degrees.
        for (int k = -2; k <= 2; ++k) leaf(p, x, y - s * 0.15, s * 0.34, -90 + k * 22, green, lw);
        p.ellipse(x, y + s * 0.15, s * 0.26, s * 0.32);
        p.fillStroke(c, edge, lw);
        p.save();
        p.ellipse(x, y + s * 0.15, s * 0.26, s * 0.32);
        // The cross lines run past the skin: the lowest ends at y + 0.62 s, while the body ends at
        // y + 0.47 s. The clip cuts them off, and the restore lifts it again; otherwise the
        // caption would be clipped too.
        p.clip();
        for (int k = -3; k <= 3; ++k) {
            p.line(x - s * 0.26, y + s * 0.15 + k * s * 0.09 - s * 0.2, x + s * 0.26,
                   y + s * 0.15 + k * s * 0.09 + s * 0.2, edge, lw * 0.6);
            p.line(x + s * 0.26, y + s * 0.15 + k * s * 0.09 - s * 0.2, x - s * 0.26,
                   y + s * 0.15 + k * s * 0.09 + s * 0.2, edge, lw * 0.6);
        }
        p.restore();
    } else if (kind == "melon") {
        p.circle(x, y, s * 0.42);
        p.fillStroke(c, edge, lw);
        for (int k = -2; k <= 2; ++k) {
            // The stripes shorten towards the sides to stay in the round: 0.4, 0.34 and 0.28 s. At
            // 0.3 s from the middle the melon is 0.294 s high, so the last one just fits.
            p.ellipse(x + k * s * 0.15, y, s * 0.04, s * 0.4 - std::abs(k) * s * 0.06);
            p.fill(c.darker(0.35));
        }
    } else {
        p.circle(x, y, s * 0.4);
        p.fillStroke(c, edge, lw);
    }
}

// Two halves showing the inside, for the fruit-cutting level.
void drawFruitCut(Pen& p, const std::string& kind, const Box& b, Rgb c) {
    const double s = b.s, lw = lineW(b);
    // The flesh is fixed for melon, pineapple and lemon, and a paler skin colour for the rest. A
    // cut melon has a fixed rind as well, so its row's colour has no effect here.
    const Rgb flesh = kind == "melon"                          ? Rgb{0.95, 0.25, 0.3}
                      : kind == "pineapple" || kind == "lemon" ? Rgb{1, 0.92, 0.45}
                                                               : c.lighter(0.45);
    const Rgb rind = kind == "melon" ? Rgb{0.2, 0.6, 0.2} : c;
    // side is -1 for the left half and 1 for the right. Multiplying offsets and turn by it mirrors
    // the pair, with the left half a little higher.
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.translate(b.x + side * s * 0.22, b.y + side * s * 0.06);
        p.rotate(side * 18);
        // The left arc runs from 90 to 270 degrees and bulges left, the right one from -90 to 90
        // and bulges right. Closing the path draws the flat cut, so the two cuts face each other.
        p.arc(0, 0, s * 0.3, side < 0 ? 90 : -90, side < 0 ? 270 : 90);
        p.close();
        p.fillStroke(rind, rind.darker(0.5), lw);
        // Same centre but a smaller radius: the rind shows as a band of 0.06 s along the curve,
        // while the flesh reaches right up to the cut.
        p.arc(0, 0, s * 0.24, side < 0 ? 90 : -90, side < 0 ? 270 : 90);
        p.close();
        p.fill(flesh);
        for (int k = 0; k < 5; ++k) { // seeds or segments
            // Angles from -1 to 1 radian set the seeds on a shallow bow: the middle one is 0.11 s
            // from the cut and the end ones about 0.05 s.
            const double ang = (k - 2) * 0.5;
            p.circle(-side * 0.02 * s + side * std::cos(ang) * s * 0.13, std::sin(ang) * s * 0.14, s * 0.022);
            p.fill(kind == "melon" ? ink : flesh.darker(0.25));
        }
        p.restore();
    }
}

// Only the exact word "cut" in argument 1 selects the halves; any other value draws the whole
// fruit in the same box.
void paintFruit(Art& a) {
    Pen& p = a.pen;
    const bool cap = captioned(p, a);
    const Box b = itemBox(p, cap);
    if (a.arg(1) == "cut")
        drawFruitCut(p, a.arg(0), b, a.colour);
    else
        drawFruitWhole(p, a.arg(0), b, a.colour);
    if (cap) p.caption(a.label(), white);
}

// ---- toys ----------------------------------------------------------------

void drawToy(Pen& p, const std::string& kind, const Box& b, Rgb c) {
    const double x = b.x, y = b.y, s = b.s, lw = lineW(b);
    // Food is edged in a darker shade of its own colour, toys in ink, so that parts in different
    // colours share one outline.
    const Rgb edge = ink;
    if (kind == "ball") {
        p.circle(x, y, s * 0.42);
        p.fillStroke(white, edge, lw);
        const Rgb stripes[] = {c, colours::gold, colours::blue};
        for (int k = 0; k < 3; ++k) {
            // Saved and restored for each stripe, so that every turn starts from upright;
            // otherwise the shifts and turns would add up.
            p.save();
            p.translate(x, y);
            p.rotate(k * 60);
            p.ellipse(0, 0, s * 0.12, s * 0.41);
            p.fill(stripes[k]);
            p.restore();
        }
        // The stripes reach 0.41 s and so cover the inner part of the outline, which lies round
        // 0.42 s. It is therefore drawn a second time on top.
        p.circle(x, y, s * 0.42);
        p.stroke(edge, lw);
    } else if (kind == "teddy") {
        // The step of 2 visits just -1 and 1, the left and right side. The ears come before the
        // head, which then covers their inner parts.
        for (int k = -1; k <= 1; k += 2) {
            p.circle(x + k * s * 0.26, y - s * 0.28, s * 0.12);
            p.fillStroke(c, edge, lw);
        }
        p.circle(x, y, s * 0.36);
        p.fillStroke(c, edge, lw);
        p.ellipse(x, y + s * 0.12, s * 0.15, s * 0.11);
        p.fillStroke(c.lighter(0.4), edge, lw);
        p.circle(x, y + s * 0.07, s * 0.04);
        p.fill(edge);
        p.circle(x - s * 0.13, y - s * 0.08, s * 0.04);
        p.circle(x + s * 0.13, y - s * 0.08, s * 0.04);
        p.fill(edge);
    } else if (kind == "car") {
        p.roundRect(x - s * 0.44, y - s * 0.04, s * 0.88, s * 0.26, s * 0.08);
        p.fillStroke(c, edge, lw);
        p.polygon({{x - s * 0.24, y - s * 0.04},
                   {x - s * 0.14, y - s * 0.26},
                   {x + s * 0.16, y - s * 0.26},
                   {x + s * 0.28, y - s * 0.04}});
        p.fillStroke(Rgb{0.7, 0.9, 1.0}, edge, lw);
        for (int k = -1; k <= 1; k += 2) {
            p.circle(x + k * s * 0.25, y + s * 0.24, s * 0.11);
            p.fillStroke(ink, edge, lw);
            p.circle(x + k * s * 0.25, y + s * 0.24, s * 0.04);
            p.fill(colours::grey);
        }
    } else if (kind == "duck") {
        p.ellipse(x, y + s * 0.14, s * 0.38, s * 0.24);
        p.fillStroke(c, edge, lw);
        p.circle(x - s * 0.16, y - s * 0.18, s * 0.18);
        p.fillStroke(c, edge, lw);
        p.polygon({{x - s * 0.32, y - s * 0.2}, {x - s * 0.48, y - s * 0.14}, {x - s * 0.32, y - s * 0.1}});
        p.fillStroke(Rgb{1.0, 0.5, 0.1}, edge, lw);
        p.circle(x - s * 0.2, y - s * 0.22, s * 0.035);
        p.fill(edge);
        // The leaf shape serves as the wing, slightly darker than the body so that it stands out.
        leaf(p, x + s * 0.05, y + s * 0.1, s * 0.25, -20, c.darker(0.15), lw);
    } else if (kind == "robot") {
        p.roundRect(x - s * 0.22, y - s * 0.42, s * 0.44, s * 0.3, s * 0.05);
        p.fillStroke(colours::grey.lighter(0.3), edge, lw);
        p.circle(x - s * 0.09, y - s * 0.28, s * 0.05);
        p.circle(x + s * 0.09, y - s * 0.28, s * 0.05);
        p.fill(c);
        // The body starts 0.02 s below the head. Both outlines are at least 0.035 s thick, so they
        // meet and no gap shows.
        p.roundRect(x - s * 0.28, y - s * 0.1, s * 0.56, s * 0.44, s * 0.05);
        p.fillStroke(c, edge, lw);
        p.rect(x - s * 0.12, y + s * 0.02, s * 0.24, s * 0.12);
        p.fillStroke(colours::gold, edge, lw);
        p.line(x, y - s * 0.42, x, y - s * 0.47, edge, lw);
        p.circle(x, y - s * 0.47, s * 0.03);
        p.fill(colours::red);
    } else if (kind == "drum") {
        p.rect(x - s * 0.36, y - s * 0.16, s * 0.72, s * 0.36);
        p.fillStroke(c, edge, lw);
        for (int k = 0; k < 5; ++k)
            p.line(x - s * 0.36 + k * s * 0.18, y - s * 0.16, x - s * 0.27 + k * s * 0.18, y + s * 0.2, white,
                   lw);
        // The skin is centred on the drum's top edge and drawn after the lacing, so it hides the
        // upper ends of the strings.
        p.ellipse(x, y - s * 0.16, s * 0.36, s * 0.1);
        p.fillStroke(white, edge, lw);
        p.line(x - s * 0.1, y - s * 0.2, x - s * 0.4, y - s * 0.46, Rgb{0.7, 0.5, 0.3}, lw * 2);
        p.line(x + s * 0.1, y - s * 0.2, x + s * 0.4, y - s * 0.46, Rgb{0.7, 0.5, 0.3}, lw * 2);
    } else if (kind == "kite") {
        p.polygon(
            {{x, y - s * 0.44}, {x + s * 0.3, y - s * 0.08}, {x, y + s * 0.3}, {x - s * 0.3, y - s * 0.08}});
        p.fillStroke(c, edge, lw);
        p.line(x, y - s * 0.44, x, y + s * 0.3, edge, lw * 0.7);
        p.line(x - s * 0.3, y - s * 0.08, x + s * 0.3, y - s * 0.08, edge, lw * 0.7);
        p.moveTo(x, y + s * 0.3);
        // The control points lie on opposite sides of the middle, which gives the tail its S
        // shape.
        p.curveTo(x + s * 0.1, y + s * 0.36, x - s * 0.1, y + s * 0.42, x + s * 0.05, y + s * 0.48);
        p.stroke(edge, lw);
    } else if (kind == "blocks") {
        const char* letters[] = {"A", "B", "C"};
        const Rgb tints[] = {c, colours::blue, colours::green};
        // The third block rests on the other two: its foot is at -0.2 + 0.19 = -0.01 s, which is
        // also their top, 0.18 - 0.19. The letters, tints and positions are matched by index and
        // must keep equal lengths.
        const double pos[3][2] = {{-0.2, 0.18}, {0.2, 0.18}, {0.0, -0.2}};
        for (int k = 0; k < 3; ++k) {
            p.roundRect(x + pos[k][0] * s - s * 0.19, y + pos[k][1] * s - s * 0.19, s * 0.38, s * 0.38,
                        s * 0.04);
            p.fillStroke(tints[k], edge, lw);
            p.text(letters[k], x + pos[k][0] * s, y + pos[k][1] * s, s * 0.26, s * 0.26, white, edge);
        }
    } else if (kind == "train") {
        p.rect(x - s * 0.42, y - s * 0.1, s * 0.56, s * 0.28);
        p.fillStroke(c, edge, lw);
        p.rect(x + s * 0.1, y - s * 0.32, s * 0.3, s * 0.5);
        p.fillStroke(c.darker(0.2), edge, lw);
        p.rect(x + s * 0.16, y - s * 0.26, s * 0.18, s * 0.14);
        p.fillStroke(Rgb{0.7, 0.9, 1.0}, edge, lw);
        p.rect(x - s * 0.34, y - s * 0.3, s * 0.1, s * 0.2);
        p.fillStroke(ink, edge, lw);
        for (int k = 0; k < 3; ++k) {
            p.circle(x - s * 0.3 + k * s * 0.3, y + s * 0.24, s * 0.09);
            p.fillStroke(ink, edge, lw);
        }
    } else if (kind == "doll") {
        p.polygon({{x, y - s * 0.15}, {x + s * 0.3, y + s * 0.42}, {x - s * 0.3, y + s * 0.42}});
        p.fillStroke(c, edge, lw);
        // The head hides the dress's pointed top, which ends 0.07 s above the chin.
        p.circle(x, y - s * 0.26, s * 0.18);
        p.fillStroke(Rgb{1.0, 0.85, 0.7}, edge, lw);
        // The hair is wider than the head, 0.2 s against 0.18 s, and its flat edge at y - 0.3 s
        // stays above the eyes.
        p.arc(x, y - s * 0.3, s * 0.2, 180, 360);
        p.fill(Rgb{0.55, 0.3, 0.1});
        p.circle(x - s * 0.06, y - s * 0.24, s * 0.025);
        p.circle(x + s * 0.06, y - s * 0.24, s * 0.025);
        p.fill(edge);
        p.arc(x, y - s * 0.2, s * 0.06, 20, 160);
        p.stroke(colours::red, lw);
    } else {
        p.circle(x, y, s * 0.4);
        p.fillStroke(c, edge, lw);
    }
}

void paintToy(Art& a) {
    Pen& p = a.pen;
    const bool cap = captioned(p, a);
    drawToy(p, a.arg(0), itemBox(p, cap), a.colour);
    if (cap) p.caption(a.label(), white);
}

// ---- drinks and clothes ----------------------------------------------------

// Drinks are tall: drawn to the image's own aspect, label on the body.
void paintDrink(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h(), lw = std::fmax(1.2, w * 0.04);
    const std::string kind = a.arg(0);
    const Rgb c = a.colour, edge = ink;
    if (kind == "can") {
        p.roundRect(w * 0.18, h * 0.12, w * 0.64, h * 0.84, w * 0.12);
        p.fillStroke(c, edge, lw);
        p.ellipse(w / 2, h * 0.12, w * 0.32, h * 0.05);
        p.fillStroke(colours::grey.lighter(0.4), edge, lw);
    } else if (kind == "carton") {
        p.polygon({{w * 0.2, h * 0.3},
                   {w * 0.5, h * 0.1},
                   {w * 0.8, h * 0.3},
                   {w * 0.8, h * 0.96},
                   {w * 0.2, h * 0.96}});
        p.fillStroke(c, edge, lw);
        // The cap covers the peak of the carton, which is at 0.1 h; the cap runs from 0.045 h to
        // 0.115 h.
        p.rect(w * 0.42, h * 0.045, w * 0.16, h * 0.07);
        p.fillStroke(white, edge, lw);
    } else { // bottle
        p.moveTo(w * 0.4, h * 0.06);
        p.lineTo(w * 0.6, h * 0.06);
        p.lineTo(w * 0.6, h * 0.22);
        p.curveTo(w * 0.85, h * 0.3, w * 0.85, h * 0.35, w * 0.85, h * 0.45);
        p.lineTo(w * 0.85, h * 0.92);
        p.curveTo(w * 0.85, h * 0.97, w * 0.15, h * 0.97, w * 0.15, h * 0.92);
        p.lineTo(w * 0.15, h * 0.45);
        // The right shoulder taken backwards and mirrored, so its control points come in the
        // opposite order.
        p.curveTo(w * 0.15, h * 0.35, w * 0.15, h * 0.3, w * 0.4, h * 0.22);
        p.close();
        p.fillStroke(c, edge, lw);
        p.rect(w * 0.38, h * 0.035, w * 0.24, h * 0.055);
        p.fillStroke(colours::red, edge, lw);
        // The sheen is drawn before the label band, which covers its middle part.
        p.rect(w * 0.2, h * 0.42, w * 0.12, h * 0.4);
        p.fill(white, 0.3);
    }
    // All three kinds share this band, from 0.52 h to 0.76 h, and the text is centred in it at
    // 0.64 h. On images less than 28 wide the band is left blank.
    p.rect(w * 0.15, h * 0.52, w * 0.7, h * 0.24);
    p.fill(white, 0.9);
    if (w >= 28) p.text(a.label(), w / 2, h * 0.64, w * 0.64, h * 0.18, ink);
}

void paintDress(Art& a) {
    Pen& p = a.pen;
    const bool cap = captioned(p, a);
    // Clothes fill the image's own width and height and are not fitted to a square, so itemBox is
    // not used. The caption takes the lower 18% here.
    const double w = p.w(), h = cap ? p.h() * 0.82 : p.h(), lw = std::fmax(1.2, w * 0.025);
    const std::string kind = a.arg(0);
    const Rgb c = a.colour, edge = c.darker(0.6);
    if (kind == "shorts") {
        p.polygon({{w * 0.15, h * 0.2},
                   {w * 0.85, h * 0.2},
                   {w * 0.92, h * 0.85},
                   {w * 0.56, h * 0.85},
                   {w * 0.5, h * 0.45},
                   {w * 0.44, h * 0.85},
                   {w * 0.08, h * 0.85}});
        p.fillStroke(c, edge, lw);
        p.rect(w * 0.15, h * 0.2, w * 0.7, h * 0.1);
        p.fillStroke(c.darker(0.2), edge, lw);
    } else if (kind == "dungarees") {
        p.polygon({{w * 0.3, h * 0.22},
                   {w * 0.7, h * 0.22},
                   {w * 0.72, h * 0.5},
                   {w * 0.85, h * 0.96},
                   {w * 0.56, h * 0.96},
                   {w * 0.5, h * 0.62},
                   {w * 0.44, h * 0.96},
                   {w * 0.15, h * 0.96},
                   {w * 0.28, h * 0.5}});
        p.fillStroke(c, edge, lw);
        // The straps are single thick lines without an edge. Four line widths come to a tenth of
        // the image's width once lw is above its minimum.
        p.line(w * 0.32, h * 0.22, w * 0.28, h * 0.07, c, lw * 4);
        p.line(w * 0.68, h * 0.22, w * 0.72, h * 0.07, c, lw * 4);
        p.rect(w * 0.4, h * 0.3, w * 0.2, h * 0.14);
        p.fillStroke(c.lighter(0.2), edge, lw);
    } else { // shirt, tshirt, jacket: a top with sleeves
        // Any kind other than "tshirt", "shorts" and "dungarees" ends up here with long sleeves,
        // buttons and a front opening.
        const bool longSleeves = kind != "tshirt";
        // The points run clockwise from the left of the neck and mirror about 0.5 w: 0.36 pairs
        // with 0.64, and 0.03 with 0.97. Sleeve ends drop to 0.7 h when long and about 0.4 h when
        // short.
        p.polygon({{w * 0.36, h * 0.05},
                   {w * 0.64, h * 0.05},
                   {w * 0.95, longSleeves ? h * 0.2 : h * 0.16},
                   {w * 0.97, longSleeves ? h * 0.7 : h * 0.38},
                   {w * 0.8, longSleeves ? h * 0.7 : h * 0.4},
                   {w * 0.78, h * 0.95},
                   {w * 0.22, h * 0.95},
                   {w * 0.2, longSleeves ? h * 0.7 : h * 0.4},
                   {w * 0.03, longSleeves ? h * 0.7 : h * 0.38},
                   {w * 0.05, longSleeves ? h * 0.2 : h * 0.16}});
        p.fillStroke(c, edge, lw);
        p.polygon({{w * 0.38, h * 0.05}, {w * 0.5, h * 0.18}, {w * 0.62, h * 0.05}});
        p.fillStroke(white, edge, lw);
        if (kind != "tshirt") {
            p.line(w * 0.5, h * 0.18, w * 0.5, h * 0.95, edge, lw);
            for (int k = 0; k < 4; ++k) {
                p.circle(w * 0.54, h * (0.3 + k * 0.17), std::fmax(1.5, w * 0.02));
                p.fill(kind == "jacket" ? colours::gold : white);
            }
        } else {
            // Both radii come from the width, so the star keeps its shape when the image is not
            // square.
            p.star(w * 0.5, h * 0.5, w * 0.12, w * 0.05);
            p.fill(white);
        }
    }
    if (cap) p.caption(a.label(), white);
}

// ---- trolley and fittings --------------------------------------------------

// The trolley images share one canvas placed at design (512, 183), so image
// point (x, y) is design (356 + x, 314 - y): 6 points of clear margin round
// the handle (x 362) and the basket's right corner (x 662). The basket covers design x
// 410..660 and y 140..290, where the landed articles sit (design y
// 167..197); the back is drawn under them and the front (a see-through
// grille) over them.
void paintTrolley(Art& a) {
    Pen& p = a.pen;
    const std::string part = a.arg(0);
    const Rgb metal{0.72, 0.75, 0.8}, c = a.colour;
    // These turn the level's coordinates into image points, and Y flips the axis: Y(290) = 24 is
    // the basket's top and Y(140) = 174 its foot. They hold for the back and front images alone;
    // shadow and tyre are drawn from their own image's size.
    auto X = [](double designX) { return designX - 356; };
    auto Y = [](double designY) { return 314 - designY; };
    if (part == "shadow") {
        p.ellipse(p.cx(), p.cy(), p.w() * 0.48, p.h() * 0.4);
        p.fillRadial(p.cx(), p.cy(), p.w() * 0.48, colours::black, 0.45, colours::black, 0);
        return;
    }
    if (part == "tyre") {
        // Half of the outline's width of 2 lies outside r, so a side of 40 gives r = 17.5 and ink
        // out to 18.5, which leaves 1.5 clear all round.
        const double r = p.side() / 2 - 2.5;
        p.circle(p.cx(), p.cy(), r);
        p.fillStroke(Rgb{0.15, 0.15, 0.17}, ink, 2);
        p.circle(p.cx(), p.cy(), r * 0.5);
        p.fillStroke(metal, ink, 1.5);
        for (int k = 0; k < 4; ++k) { // spokes: the turning must show
            p.save();
            p.translate(p.cx(), p.cy());
            // Each line is a whole diameter, so four of them at steps of 45 degrees make eight
            // spokes.
            p.rotate(45.0 * k);
            p.line(-r * 0.45, 0, r * 0.45, 0, ink, std::fmax(1.5, r * 0.12));
            p.restore();
        }
        p.circle(p.cx(), p.cy(), r * 0.14);
        p.fill(c);
        return;
    }
    const double top = Y(290), bottom = Y(140);
    // Back and front are built on the same four corners, 48 and 306 at the top and 72 and 292 at
    // the foot, so the two images line up when laid over each other.
    const double tl = X(404), tr = X(662), bl = X(428), br = X(648);
    if (part == "back") {
        p.polygon({{tl, top}, {tr, top}, {br, bottom}, {bl, bottom}});
        p.fill(metal.darker(0.35), 0.9);
        // The top and foot are divided separately, so the bars lean with the basket's sides: the
        // middle one runs from x 177 to x 182. The two edges, k = 0 and 8, are left out.
        for (int k = 1; k < 8; ++k)
            p.line(tl + k * (tr - tl) / 8, top, bl + k * (br - bl) / 8, bottom, metal.darker(0.55), 2);
        // handle, on the shopper's side (left)
        p.line(tl, top + 8, X(372), Y(302), metal.darker(0.2), 7);
        p.roundRect(X(364) - 2, Y(306) - 2, 24, 16, 6);
        p.fillStroke(c, ink, 2);
        // chassis down to the wheels (design y 39 and 54)
        p.line(X(440), bottom, X(487), Y(70), metal.darker(0.2), 6);
        p.line(X(640), bottom, X(641), Y(70), metal.darker(0.2), 6);
        p.line(X(470), Y(82), X(640), Y(82), metal.darker(0.2), 6);
        p.line(X(515), Y(82), X(515), Y(64), metal.darker(0.3), 5);
        p.line(X(616), Y(82), X(616), Y(64), metal.darker(0.3), 5);
        return;
    }
    // front: the basket's rim and thin wires, see-through enough that the
    // articles inside and the list board riding in front read through them
    p.polygon({{tl, top}, {tr, top}, {br, bottom}, {bl, bottom}});
    p.fill(metal, 0.12);
    for (int k = 0; k <= 10; ++k)
        p.line(tl + k * (tr - tl) / 10, top, bl + k * (br - bl) / 10, bottom, metal, 2, 0.6);
    for (int k = 1; k < 5; ++k) {
        // t is the share of the way down, and both ends follow the slanted sides: the first wire,
        // at t = 0.2, runs from 52.8 to 303.2 at y 54. The divisor must stay a double, or t would
        // always be 0.
        const double t = k / 5.0;
        p.line(tl + (bl - tl) * t, top + (bottom - top) * t, tr + (br - tr) * t, top + (bottom - top) * t,
               metal, 2, 0.6);
    }
    // Drawn after the wires so that the strong outline covers their ends; the rim below then
    // covers its top edge.
    p.polygon({{tl, top}, {tr, top}, {br, bottom}, {bl, bottom}});
    p.stroke(metal.darker(0.4), 4);
    p.roundRect(tl - 4, top - 6, tr - tl + 8, 14, 6);
    p.fillStroke(c, ink, 2);
    // The tag hangs in the basket's top left corner, under the rim: clear of
    // the list board (x 471..621, up to y 255), the pointing hand over it and
    // the articles around the slots (x 466..636, up to y 230).
    p.roundRect(X(414), Y(281), 52, 26, 6);
    p.fillStroke(c, ink, 2);
    // The text's centre (84, 46) is the middle of the tag, which covers x 58..110 and y 33..59.
    // Move the two together.
    p.text(a.label(), X(440), Y(268), 44, 18, white, ink);
}

void paintCounter(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.rect(w * 0.02, h * 0.38, w * 0.96, h * 0.6);
    p.fillStroke(a.colour, ink, 3);
    // The slab overlaps the body's top by 0.02 h, and the till drawn next overlaps the slab by as
    // much, so no gaps open between them.
    p.rect(3, h * 0.32, w - 6, h * 0.08);
    p.fillStroke(a.colour.darker(0.3), ink, 3);
    p.roundRect(w * 0.55, h * 0.04, w * 0.36, h * 0.3, 8); // the till
    p.fillStroke(colours::grey, ink, 3);
    p.rect(w * 0.6, h * 0.08, w * 0.26, h * 0.09);
    p.fillStroke(Rgb{0.4, 0.9, 0.5}, ink, 2);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            p.rect(w * (0.61 + i * 0.08), h * (0.2 + j * 0.06), w * 0.06, h * 0.04);
            p.fill(white);
        }
    p.text(a.label(), w / 2, h * 0.68, w * 0.8, h * 0.2, white, ink);
}

// The clothes rail the hangers hang from.
void paintRail(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.roundRect(2, h * 0.35, w - 4, h * 0.3, h * 0.15);
    p.fillStroke(a.colour, ink, 2);
    // The end pieces are drawn over the bar's rounded ends. Both stay 2 clear of the image's side:
    // the right one runs from w - 16 to w - 2.
    for (int k = 0; k < 2; ++k) {
        p.rect(k ? w - 16 : 2, 2, 14, h - 4);
        p.fillStroke(a.colour.darker(0.3), ink, 2);
    }
}

void paintHanger(Art& a) {
    Pen& p = a.pen;
    const double w = p.w(), h = p.h();
    p.arc(w / 2, h * 0.2, h * 0.14, 180, 380);
    p.stroke(ink, 3);
    // Stroked and not filled, so the hanger is an open frame and what lies behind it shows
    // through.
    p.polygon({{w / 2, h * 0.35}, {w * 0.96, h * 0.9}, {w * 0.04, h * 0.9}});
    p.stroke(a.colour, 5);
}

// Ties the kind named in an art row to its painter. A new painter needs the form void(Art&) and an
// entry here to be reached through goodsPainters.
const PainterRow kRows[] = {
    {"vegetable", paintVegetable}, {"fruit", paintFruit}, {"toy", paintToy},
    {"drink", paintDrink},         {"dress", paintDress}, {"trolley", paintTrolley},
    {"counter", paintCounter},     {"rail", paintRail},   {"hanger", paintHanger},
};

} // namespace

// The span owns nothing; it stays valid because the table lives as long as the program.
std::span<const PainterRow> goodsPainters() {
    return kRows;
}

} // namespace tools
