// The shopper: fourteen cut-out parts per look, drawn so that, placed at
// the start positions of the market level, they make one cartoon person.
// Every part is drawn in the coordinates of its own image, knowing where
// the face centre lies relative to it (from the start positions), so the
// hair frames the face and the body's neck meets the chin.
#include "tools/assets/Painters.h"

#include <cmath>
#include <numbers>
#include <string>

namespace tools {

namespace {

using colours::ink;
using colours::white;

enum class Hair { Short, Long, Curly, Bun };
enum class Outfit { ShirtTrousers, Dress, TshirtShorts, Hoodie };

// One look, by the prefix of its file names. Offsets are design points
// from the face centre, y up, read off the start positions of each look.
struct Look {
    const char* set;
    Rgb skin, hair, top, bottom;
    Hair hairStyle;
    Outfit outfit;
    double hairDx, hairDy; // hair image centre
    double browDy;         // eyebrow image centre (fringe stops above it)
    double bodyDy;         // body image centre (negative: below the face)
};

const Look kLooks[] = {
    {"char3",
     {0.98, 0.8, 0.65},
     {0.45, 0.25, 0.12},
     {0.9, 0.28, 0.22},
     {0.22, 0.35, 0.7},
     Hair::Short,
     Outfit::ShirtTrousers,
     2,
     31,
     27,
     -168},
    {"char2",
     {0.87, 0.64, 0.43},
     {0.15, 0.1, 0.08},
     {0.94, 0.44, 0.65},
     {0.35, 0.25, 0.5},
     Hair::Long,
     Outfit::Dress,
     -2,
     7,
     18,
     -177},
    {"char1",
     {0.72, 0.5, 0.32},
     {0.2, 0.13, 0.07},
     {0.3, 0.7, 0.35},
     {0.55, 0.4, 0.25},
     Hair::Curly,
     Outfit::TshirtShorts,
     -3,
     17,
     24,
     -170},
    {"char4",
     {1.0, 0.88, 0.76},
     {0.92, 0.76, 0.35},
     {0.56, 0.36, 0.76},
     {0.45, 0.47, 0.5},
     Hair::Bun,
     Outfit::Hoodie,
     -4,
     43,
     22,
     -167},
};

const Look& lookFor(const std::string& set) {
    for (const Look& l : kLooks)
        if (set == l.set) return l;
    return kLooks[0];
}

// Face size in the face image (116 x 128 in the manifest): half-axes.
constexpr double kFaceRx = 54, kFaceRy = 60;

void paintFace(Pen& p, const Look& l) {
    p.ellipse(p.cx(), p.cy(), p.w() * 0.465, p.h() * 0.47);
    p.fillStroke(l.skin, l.skin.darker(0.45), 2.5);
    for (int k = -1; k <= 1; k += 2) { // cheeks
        p.circle(p.cx() + k * p.w() * 0.3, p.cy() + p.h() * 0.18, p.w() * 0.08);
        p.fill(Rgb{1.0, 0.5, 0.5}, 0.35);
    }
}

// The body from the neck down: the face (drawn over it) sits with its
// centre bodyDy above the body image's centre.
void paintBody(Pen& p, const Look& l) {
    const double w = p.w(), h = p.h();
    const double faceY = h / 2 + l.bodyDy; // image y of the face centre
    const double chin = faceY + kFaceRy, shoulder = chin + 8, waist = shoulder + h * 0.4, feet = h - 4;
    const Rgb skinEdge = l.skin.darker(0.45), topEdge = l.top.darker(0.5), botEdge = l.bottom.darker(0.5);
    const double lw = 2.5;
    p.rect(w / 2 - 14, chin - 20, 28, 34); // neck
    p.fillStroke(l.skin, skinEdge, lw);
    // legs and shoes
    const bool shorts = l.outfit == Outfit::TshirtShorts;
    for (int k = -1; k <= 1; k += 2) {
        const double lx = w / 2 + k * 24;
        p.roundRect(lx - 17, waist - 10, 34, feet - waist - 8, 10);
        p.fillStroke(l.outfit == Outfit::Dress ? l.bottom
                     : shorts                  ? l.skin
                                               : l.bottom,
                     shorts ? skinEdge : botEdge, lw);
        if (shorts) {
            p.roundRect(lx - 19, waist - 10, 38, (feet - waist) * 0.4, 8);
            p.fillStroke(l.bottom, botEdge, lw);
        }
        p.roundRect(lx - 22 + k * 4, feet - 20, 44, 20, 9);
        p.fillStroke(Rgb{0.25, 0.2, 0.2}, ink, lw);
    }
    // arms, hanging at the sides, hands at the waist
    for (int k = -1; k <= 1; k += 2) {
        const double ax = w / 2 + k * 62;
        p.save();
        p.translate(ax, shoulder + 12);
        p.rotate(-k * 8);
        p.roundRect(-15, -6, 30, waist - shoulder - 6, 13);
        p.fillStroke(l.outfit == Outfit::TshirtShorts ? l.skin : l.top,
                     l.outfit == Outfit::TshirtShorts ? skinEdge : topEdge, lw);
        if (l.outfit == Outfit::TshirtShorts) {
            p.roundRect(-17, -8, 34, 40, 13);
            p.fillStroke(l.top, topEdge, lw);
        }
        p.circle(0, waist - shoulder - 8, 15);
        p.fillStroke(l.skin, skinEdge, lw);
        p.restore();
    }
    // torso
    if (l.outfit == Outfit::Dress) {
        p.polygon({{w / 2 - 50, shoulder},
                   {w / 2 + 50, shoulder},
                   {w / 2 + 80, waist + 40},
                   {w / 2 - 80, waist + 40}});
        p.fillStroke(l.top, topEdge, lw);
        p.line(w / 2 - 60, waist - 20, w / 2 + 60, waist - 20, white, 6);
    } else {
        p.roundRect(w / 2 - 52, shoulder, 104, waist - shoulder + 8, 22);
        p.fillStroke(l.top, topEdge, lw);
        if (l.outfit == Outfit::ShirtTrousers) {
            p.polygon({{w / 2 - 16, shoulder}, {w / 2, shoulder + 18}, {w / 2 + 16, shoulder}});
            p.fillStroke(white, topEdge, lw);
            for (int k = 0; k < 4; ++k) {
                p.circle(w / 2, shoulder + 32 + k * 24, 3.5);
                p.fill(white);
            }
        } else if (l.outfit == Outfit::Hoodie) {
            p.roundRect(w / 2 - 30, waist - 50, 60, 30, 8); // pocket
            p.stroke(topEdge, lw);
            p.line(w / 2 - 8, shoulder + 4, w / 2 - 10, shoulder + 40, white, 3);
            p.line(w / 2 + 8, shoulder + 4, w / 2 + 10, shoulder + 40, white, 3);
        } else {
            p.star(w / 2, shoulder + (waist - shoulder) * 0.45, 20, 9);
            p.fill(colours::gold);
        }
        p.rect(w / 2 - 52, waist - 4, 104, 12); // belt line
        p.fill(l.bottom.darker(0.2));
    }
}

// Hair, drawn around a face whose centre lies (hairDx, hairDy) design
// points from the hair image's centre.
void paintHair(Pen& p, const Look& l) {
    const double fx = p.cx() - l.hairDx, fy = p.cy() + l.hairDy; // face centre in this image
    const double fringe = fy - (l.browDy + 9);                   // lowest line of the fringe
    const Rgb c = l.hair, edge = l.hair.darker(0.5);
    const double lw = 2.5;
    if (l.hairStyle == Hair::Long) { // long hair falling past the cheeks
        const double fall = std::fmin(kFaceRy * 1.9, p.h() - 3 - (fringe - 10)); // stops inside the image
        for (int k = -1; k <= 1; k += 2) {
            p.roundRect(fx + k * 56 - 12, fringe - 10, 24, fall, 12);
            p.fillStroke(c, edge, lw);
        }
    }
    // The cap: the top of an ellipse a little larger than the face, cut at
    // the fringe line, with a wavy edge.
    const double rx = kFaceRx + 7, ry = kFaceRy + 8;
    p.moveTo(fx - rx, fringe + 14);
    for (int k = 0; k <= 180; k += 10) {
        const double a = (180 + k) * std::numbers::pi / 180;
        p.lineTo(fx + rx * std::cos(a), std::fmin(fringe + 14, fy + ry * std::sin(a)));
    }
    for (int k = 0; k <= 6; ++k) { // the fringe, scalloped, right to left
        const double x0 = fx + rx - k * (2 * rx / 6);
        p.lineTo(x0, k % 2 ? fringe + 4 : fringe - 4);
    }
    p.close();
    p.fillStroke(c, edge, lw);
    if (l.hairStyle == Hair::Curly) {
        for (int k = 0; k < 9; ++k) {
            const double a = (190 + k * 20) * std::numbers::pi / 180;
            p.circle(fx + rx * std::cos(a), fy + ry * std::sin(a), 13);
            p.fillStroke(c, edge, lw);
        }
    } else if (l.hairStyle == Hair::Bun) {
        p.circle(fx, fy - ry - 8, 20);
        p.fillStroke(c, edge, lw);
        p.roundRect(fx - 14, fy - ry + 2, 28, 10, 4);
        p.fill(colours::red);
    } else {
        p.line(fx - 20, fy - ry + 12, fx + 10, fy - ry + 30, edge, 2); // a parting
    }
}

void paintEar(Pen& p, const Look& l, bool left) {
    p.ellipse(p.cx(), p.cy(), p.w() * 0.42, p.h() / 2 - 2.5);
    p.fillStroke(l.skin, l.skin.darker(0.45), 2.5);
    p.arc(p.cx() + (left ? 2 : -2), p.cy(), p.w() * 0.2, left ? 100 : -80, left ? 260 : 80);
    p.stroke(l.skin.darker(0.35), 2);
}

void paintNose(Pen& p, const Look& l) {
    p.ellipse(p.cx(), p.cy() + p.h() * 0.1, p.w() / 2 - 2, p.h() * 0.3);
    p.fillStroke(l.skin.darker(0.12), l.skin.darker(0.45), 2);
}

// The mouth of an expression: a wide open smile, a frown, or a small
// straight mouth.
void paintLips(Pen& p, const std::string& kind) {
    const double w = p.w(), h = p.h();
    const Rgb lip{0.85, 0.25, 0.3};
    if (kind == "happy") {
        p.moveTo(w * 0.08, h * 0.3);
        p.curveTo(w * 0.3, h * 0.32, w * 0.7, h * 0.32, w * 0.92, h * 0.3);
        p.curveTo(w * 0.8, h * 1.05, w * 0.2, h * 1.05, w * 0.08, h * 0.3);
        p.fillStroke(lip.darker(0.35), ink, 2);
        p.rect(w * 0.25, h * 0.32, w * 0.5, h * 0.16);
        p.fill(white);
    } else if (kind == "sad") {
        p.moveTo(w * 0.15, h * 0.82);
        p.curveTo(w * 0.35, h * 0.2, w * 0.65, h * 0.2, w * 0.85, h * 0.82);
        p.stroke(ink, 5);
        p.moveTo(w * 0.15, h * 0.82);
        p.curveTo(w * 0.35, h * 0.2, w * 0.65, h * 0.2, w * 0.85, h * 0.82);
        p.stroke(lip, 3);
    } else {
        p.moveTo(w * 0.25, h * 0.5);
        p.curveTo(w * 0.4, h * 0.6, w * 0.6, h * 0.6, w * 0.75, h * 0.5);
        p.stroke(ink, 5);
        p.moveTo(w * 0.25, h * 0.5);
        p.curveTo(w * 0.4, h * 0.6, w * 0.6, h * 0.6, w * 0.75, h * 0.5);
        p.stroke(lip, 3);
    }
}

void paintEyeWhite(Pen& p) {
    p.ellipse(p.cx(), p.cy(), p.w() / 2 - 1.75, p.h() / 2 - 1.75);
    p.fillStroke(white, ink, 1.5);
}

void paintEyeball(Pen& p) {
    const double r = p.side() / 2 - 1;
    p.circle(p.cx(), p.cy(), r);
    p.fill(Rgb{0.25, 0.15, 0.08});
    p.circle(p.cx(), p.cy(), r * 0.5);
    p.fill(ink);
    p.circle(p.cx() - r * 0.35, p.cy() - r * 0.35, r * 0.28);
    p.fill(white);
}

// Eyelid frame of a blink: 0 and 4 open (only the lashes show, the rest is
// clear so the eye white and eyeball beneath are seen), 1 and 3 half
// closed, 2 shut.
void paintLids(Pen& p, const Look& l, int frame) {
    const double x = p.cx(), y = p.cy(), rx = p.w() * 0.44, ry = p.h() * 0.43;
    const double closed = frame == 2 ? 1.0 : (frame == 1 || frame == 3) ? 0.55 : 0.0;
    if (closed <= 0) { // the lashes along the top of the eye
        p.save();
        p.translate(x, y);
        p.scale(1, ry * 0.9 / rx);
        p.arc(0, 0, rx, 200, 340);
        p.restore();
        p.stroke(ink, 2.5);
        return;
    }
    const bool shut = closed >= 1;
    const double edgeY = shut ? p.h() : y - ry + 2 * ry * closed; // the lid's lower edge
    p.save();
    p.rect(0, 0, p.w(), edgeY);
    p.clip();
    p.ellipse(x, y, rx, ry); // wider than the eye white under it
    p.fill(l.skin);
    p.restore();
    const double lashY = shut ? y + ry * 0.2 : edgeY;
    const double half =
        (shut ? 1.0 : std::sqrt(std::fmax(0.0, 1 - std::pow((edgeY - y) / ry, 2)))) * rx * 0.9;
    p.moveTo(x - half, lashY);
    p.curveTo(x - half * 0.5, lashY + 4, x + half * 0.5, lashY + 4, x + half, lashY);
    p.stroke(ink, 2.5);
}

// Both eyebrows in one image, one above each eye (eyes are about 28 design
// points either side of the face's middle).
void paintBrows(Pen& p, const Look& l, const std::string& kind) {
    const double y = p.cy(), lw = std::fmax(4, p.h() * 0.28);
    const Rgb c = l.hair.darker(0.2);
    for (int k = -1; k <= 1; k += 2) {
        const double x = p.cx() + k * 28;
        if (kind == "happy") {
            p.arc(x, y + 8, 14, 205, 335);
        } else if (kind == "sad") { // inner end raised: worried
            p.moveTo(x + k * 14, y + 4);
            p.lineTo(x - k * 12, y - 6);
        } else {
            p.moveTo(x - 13, y);
            p.lineTo(x + 13, y);
        }
        p.stroke(c, lw);
    }
}

void paintShopper(Art& a) {
    Pen& p = a.pen;
    const std::string part = a.arg(0);
    const Look& l = lookFor(a.arg(1));
    if (part == "body")
        paintBody(p, l);
    else if (part == "face")
        paintFace(p, l);
    else if (part == "hair")
        paintHair(p, l);
    else if (part == "ear")
        paintEar(p, l, a.arg(2) == "L");
    else if (part == "nose")
        paintNose(p, l);
    else if (part == "lips")
        paintLips(p, a.arg(2));
    else if (part == "eyewhite")
        paintEyeWhite(p);
    else if (part == "eyeball")
        paintEyeball(p);
    else if (part == "lids")
        paintLids(p, l, static_cast<int>(a.number(2, 0)));
    else if (part == "brows")
        paintBrows(p, l, a.arg(2));
}

const PainterRow kRows[] = {{"shopper", paintShopper}};

} // namespace

std::span<const PainterRow> shopperPainters() {
    return kRows;
}

} // namespace tools
