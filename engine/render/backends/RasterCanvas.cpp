#include "engine/render/backends/RasterCanvas.h"

#include "engine/render/backends/RasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace eng {

namespace {

// Rounded a * b / 255, for a and b in 0..255.
unsigned mul255(unsigned a, unsigned b) {
    const unsigned t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
}

// A whole number (already floored or ceiled) as an index in lo..hi; NaN and
// anything beyond either end land on that end, so no huge or non-finite
// coordinate ever reaches an integer conversion.
int clampIndex(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return static_cast<int>(v);
}

// One edge as the inside test sees it. It is always evaluated from the end
// that sorts first, so the triangle on the other side of a shared edge
// computes bit for bit the same value with the opposite sign: a centre on a
// shared edge is never in both triangles, nor in neither.
struct Edge {
    double px = 0, py = 0; // the end that sorts first
    double dx = 0, dy = 0; // to the other end
    double sign = 1;       // +1 when the winding runs from (px, py), else -1
    bool owns = false;     // a centre exactly on the edge is inside

    Edge(const PaintVertex& from, const PaintVertex& to) {
        const bool forward = from.at.x < to.at.x || (from.at.x == to.at.x && from.at.y < to.at.y);
        const PaintVertex& p = forward ? from : to;
        const PaintVertex& q = forward ? to : from;
        px = p.at.x;
        py = p.at.y;
        dx = static_cast<double>(q.at.x) - px;
        dy = static_cast<double>(q.at.y) - py;
        sign = forward ? 1.0 : -1.0;
        // The winding is clockwise on screen (y down): a top edge runs
        // right, a left edge runs up.
        const double wx = sign * dx, wy = sign * dy;
        owns = wy < 0 || (wy == 0 && wx > 0);
    }

    bool inside(int column, double y) const {
        const double e = sign * (dx * (y - py) - dy * ((column + 0.5) - px));
        return e > 0 || (e == 0 && owns);
    }
    // How the edge value changes along a row: > 0 when the inside is to the right.
    double slope() const { return -sign * dy; }
    // The column whose centre lies on the edge in the row at y (an estimate:
    // inside() has the last word). Only for a slope other than 0.
    double crossing(double y) const { return px + dx * (y - py) / dy - 0.5; }

    // The first column in lo..hi+1 from which on the row is inside (the
    // inside of an edge with slope > 0 is everything right of a point).
    int firstInside(double y, int lo, int hi) const {
        int i = clampIndex(std::ceil(crossing(y)), lo, hi + 1);
        while (i > lo && inside(i - 1, y)) --i;
        while (i <= hi && !inside(i, y)) ++i;
        return i;
    }
    // The last column in lo-1..hi up to which the row is inside (slope < 0).
    int lastInside(double y, int lo, int hi) const {
        int i = clampIndex(std::floor(crossing(y)), lo - 1, hi);
        while (i < hi && inside(i + 1, y)) ++i;
        while (i >= lo && !inside(i, y)) --i;
        return i;
    }
};

// A value interpolated linearly over the triangle, as a plane through its
// three vertices: value at (x0, y0) plus change per pixel along x and y.
struct Plane {
    double x0 = 0, y0 = 0, at0 = 0, dx = 0, dy = 0;

    Plane(const PaintVertex* const (&v)[3], double area, double f0, double f1, double f2)
        : x0(v[0]->at.x), y0(v[0]->at.y), at0(f0) {
        const double ax = static_cast<double>(v[1]->at.x) - x0, ay = static_cast<double>(v[1]->at.y) - y0;
        const double bx = static_cast<double>(v[2]->at.x) - x0, by = static_cast<double>(v[2]->at.y) - y0;
        dx = ((f1 - f0) * by - (f2 - f0) * ay) / area;
        dy = ((f2 - f0) * ax - (f1 - f0) * bx) / area;
    }
    double at(double x, double y) const { return at0 + dx * (x - x0) + dy * (y - y0); }
    bool finite() const { return std::isfinite(dx) && std::isfinite(dy); }
};

// One axis of a bilinear sample: the texel at or before a centre f (texel
// centres at whole numbers, clamped to the image's `size`) and the weight of
// the next one, in 256ths, rounded: a centre a hair short of a texel centre
// (interpolation leaves such hairs) takes that texel whole.
struct Tap {
    int at = 0;
    unsigned weight = 0;
};
Tap tap(double f, int size) {
    f = f > 0 ? std::min(f, static_cast<double>(size - 1)) : 0.0;
    Tap t{static_cast<int>(f), 0};
    t.weight = static_cast<unsigned>((f - t.at) * 256.0 + 0.5);
    if (t.weight == 256) t.at += 1, t.weight = 0;
    return t;
}

// Bilinear between the four texel centres around (u, v): premultiplied.
void sample(const RasterImage& image, Tap u, Tap v, unsigned (&out)[4]) {
    const int x = u.at, y = v.at;
    const unsigned wx = u.weight, wy = v.weight;
    const std::uint8_t* p00 = image.texel(x, y);
    // On a texel centre (most of any image drawn at its own size) the
    // weights are whole and the sums below come to the texel itself.
    if ((wx | wy) == 0) {
        for (int k = 0; k < 4; ++k) out[k] = p00[k];
        return;
    }
    const int w = image.width(), h = image.height();
    const std::uint8_t* p10 = image.texel(x + (x + 1 < w), y);
    const std::uint8_t* p01 = image.texel(x, y + (y + 1 < h));
    const std::uint8_t* p11 = image.texel(x + (x + 1 < w), y + (y + 1 < h));
    for (int k = 0; k < 4; ++k) {
        const unsigned top = p00[k] * (256u - wx) + p10[k] * wx;
        const unsigned bottom = p01[k] * (256u - wx) + p11[k] * wx;
        out[k] = (top * (256u - wy) + bottom * wy + 32768u) >> 16;
    }
}

std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(v > 0 ? std::min(v, 255.0) + 0.5 : 0.0);
}

} // namespace

void RasterCanvas::resize(int width, int height) {
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

void RasterCanvas::clear(PaintColor color) {
    if (pixels_.empty()) return;
    // One row by hand, the others copied from it.
    const std::size_t row = pitch();
    for (std::size_t i = 0; i < row; i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
    for (std::size_t at = row; at < pixels_.size(); at += row) std::memcpy(&pixels_[at], pixels_.data(), row);
}

PaintColor RasterCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[static_cast<std::size_t>(y) * pitch() + static_cast<std::size_t>(x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void RasterCanvas::triangle(const RasterImage* image, PaintBlend blend, const PaintVertex& a,
                            const PaintVertex& b, const PaintVertex& c) {
    if (width_ <= 0 || height_ <= 0 || (image && image->empty())) return;
    const PaintVertex* v[3] = {&a, &b, &c};
    for (const PaintVertex* p : v)
        if (!std::isfinite(p->at.x) || !std::isfinite(p->at.y)) return;
    const double x0 = v[0]->at.x, y0 = v[0]->at.y;
    // Twice the signed area; made positive by swapping two corners (the
    // same two products, so the sign flips exactly).
    double area = (static_cast<double>(v[1]->at.x) - x0) * (static_cast<double>(v[2]->at.y) - y0) -
                  (static_cast<double>(v[1]->at.y) - y0) * (static_cast<double>(v[2]->at.x) - x0);
    if (!(area != 0) || !std::isfinite(area)) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }

    double minX = x0, maxX = x0, minY = y0, maxY = y0;
    for (const PaintVertex* p : v) {
        minX = std::min(minX, static_cast<double>(p->at.x));
        maxX = std::max(maxX, static_cast<double>(p->at.x));
        minY = std::min(minY, static_cast<double>(p->at.y));
        maxY = std::max(maxY, static_cast<double>(p->at.y));
    }
    if (maxX < 0 || maxY < 0 || minX > width_ || minY > height_) return;
    // One pixel to spare on each side: the inside test decides.
    const int left = clampIndex(std::floor(minX - 0.5), 0, width_ - 1);
    const int right = clampIndex(std::ceil(maxX - 0.5), 0, width_ - 1);
    const int top = clampIndex(std::floor(minY - 0.5), 0, height_ - 1);
    const int bottom = clampIndex(std::ceil(maxY - 0.5), 0, height_ - 1);

    const Edge edges[3] = {{*v[0], *v[1]}, {*v[1], *v[2]}, {*v[2], *v[0]}};

    // Texture coordinates in texels, texel centres at whole numbers.
    const double tw = image ? image->width() : 1, th = image ? image->height() : 1;
    const Plane pu(v, area, v[0]->u * tw - 0.5, v[1]->u * tw - 0.5, v[2]->u * tw - 0.5);
    const Plane pv(v, area, v[0]->v * th - 0.5, v[1]->v * th - 0.5, v[2]->v * th - 0.5);
    const bool oneColour = v[0]->color == v[1]->color && v[1]->color == v[2]->color;
    auto colourPlane = [&](std::uint8_t PaintColor::*ch) {
        return Plane(v, area, v[0]->color.*ch, v[1]->color.*ch, v[2]->color.*ch);
    };
    const Plane pc[4] = {colourPlane(&PaintColor::r), colourPlane(&PaintColor::g),
                         colourPlane(&PaintColor::b), colourPlane(&PaintColor::a)};
    if (!pu.finite() || !pv.finite()) return;
    for (const Plane& p : pc)
        if (!p.finite()) return;

    for (int row = top; row <= bottom; ++row) {
        const double y = row + 0.5;
        int first = left, last = right;
        for (const Edge& e : edges) {
            const double s = e.slope();
            if (s > 0) {
                first = std::max(first, e.firstInside(y, left, right));
            } else if (s < 0) {
                last = std::min(last, e.lastInside(y, left, right));
            } else if (!e.inside(left, y)) {
                first = right + 1; // a level edge with the row on its outside
            }
        }
        if (first > last) continue;

        const double x = first + 0.5;
        double fu = pu.at(x, y), fv = pv.at(x, y);
        double col[4] = {pc[0].at(x, y), pc[1].at(x, y), pc[2].at(x, y), pc[3].at(x, y)};
        // The colour times its own alpha (the premultiplied factor), and
        // the alpha.
        auto factors = [](PaintColor t, unsigned(&k)[4]) {
            k[0] = mul255(t.r, t.a);
            k[1] = mul255(t.g, t.a);
            k[2] = mul255(t.b, t.a);
            k[3] = t.a;
        };
        unsigned k[4];
        factors(v[0]->color, k);
        std::uint8_t* d =
            &pixels_[static_cast<std::size_t>(row) * pitch() + static_cast<std::size_t>(first) * 4];
        // An image upright on the canvas keeps one texel row along the row.
        const int th = image ? image->height() : 1;
        Tap tv = tap(fv, th);
        for (int i = first; i <= last; ++i, d += 4) {
            unsigned t[4] = {255, 255, 255, 255};
            if (image) {
                if (pv.dx != 0) tv = tap(fv, th);
                sample(*image, tap(fu, image->width()), tv, t);
            }
            if (!oneColour) factors({channel(col[0]), channel(col[1]), channel(col[2]), channel(col[3])}, k);
            // Premultiplied, a texel with no alpha has no colour either.
            // Times 255 (white, opaque: most nodes) it is the texel itself.
            const bool untinted = k[0] == 255 && k[1] == 255 && k[2] == 255 && k[3] == 255;
            const unsigned sa = untinted ? t[3] : mul255(t[3], k[3]);
            const unsigned s[3] = {untinted ? t[0] : mul255(t[0], k[0]), untinted ? t[1] : mul255(t[1], k[1]),
                                   untinted ? t[2] : mul255(t[2], k[2])};
            if (blend == PaintBlend::Add) {
                for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(std::min(255u, d[c] + s[c]));
            } else if (sa == 255) {
                for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(s[c]);
                d[3] = 255;
            } else if (sa > 0 || s[0] || s[1] || s[2]) {
                const unsigned keep = 255u - sa;
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>(std::min(255u, s[c] + mul255(d[c], keep)));
                d[3] = static_cast<std::uint8_t>(std::min(255u, sa + mul255(d[3], keep)));
            }
            fu += pu.dx;
            fv += pv.dx;
            if (!oneColour)
                for (int c = 0; c < 4; ++c) col[c] += pc[c].dx;
        }
    }
}

} // namespace eng
